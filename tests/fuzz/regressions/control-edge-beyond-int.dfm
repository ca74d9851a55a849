object Form1: TForm1
  TextHeight = 7
  object Image1: TImage
    Left = 2147483600
    Width = 100
  end
end
