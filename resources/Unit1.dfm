object Form1: TForm1
  Left = 250
  Top = 170
  Width = 606
  Height = 548
  Caption = 'Pixarta III.'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Image1: TImage
    Left = 0
    Top = 56
    Width = 289
    Height = 449
    Hint = 'Portrait'
    Picture.Resource = 'portrait.bmp'
  end
  object Image2: TImage
    Left = 296
    Top = 56
    Width = 289
    Height = 449
    Hint = 'Result'
    Center = True
    Proportional = True
  end
  object Button1: TButton
    Left = 8
    Top = 24
    Width = 75
    Height = 25
    Caption = 'Zmenši'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 128
    Top = 24
    Width = 75
    Height = 25
    Caption = 'Filter'
    TabOrder = 1
    OnClick = Button2Click
  end
end
