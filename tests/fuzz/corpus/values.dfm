object Form1: TForm1
  Left = -250
  Top = $7FFFFFFF
  Caption = 'It''s '#269'as'#10 // a quote, character codes
  Color = $00FF8000
  Font.Charset = ANSI_CHARSET
  Font.Color = clBtnText
  Font.Height = 13
  Font.Style = [fsBold, fsItalic, fsUnderline, fsStrikeOut]
  Scaled = False
  OldCreateOrder = True
end
