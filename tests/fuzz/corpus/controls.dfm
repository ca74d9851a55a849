object Form1: TForm1
  Width = 300
  Height = 200
  TextHeight = 7
  object Image1: TImage
    Left = 32000
    Top = -32768
    Width = 100
    Height = 32767
    Center = True
    Proportional = False
    Picture.Resource = 'portrait.bmp'
  end
  object Image2: TImage
    Proportional = True
  end
  object Button1: TButton
    Caption = ''
    TabOrder = -1
    OnClick = Button1Click
  end
  object Button2: TButton
    Caption = #0#1114111
    TabOrder = 2
    OnClick = Button2Click
  end
end
