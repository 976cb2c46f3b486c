Attribute VB_Name = "Shadekit"
' Shadekit: paints a two-colour blend over the whole drawing area of a form.
'
'   Tintwave FormName, TopRed, TopGreen, TopBlue, BottomRed, BottomGreen, BottomBlue,
'            Orientation, Effect
'
'   FormName      the form to paint. The blend covers the form's drawing area,
'                 ScaleWidth by ScaleHeight in the form's own units (twips unless
'                 its ScaleMode says otherwise), in solid bands about 10 units
'                 wide or high, drawn with the form's Line method.
'   TopRed, TopGreen, TopBlue
'                 the top colour, where the blend starts: red, green and blue,
'                 0 to 255.
'   BottomRed, BottomGreen, BottomBlue
'                 the bottom colour, where the blend ends, 0 to 255.
'   Orientation   1 = horizontal: the colour changes from left to right.
'                 -1 = vertical: the colour changes from top to bottom.
'   Effect        1 = mirrored: from the top colour to the bottom colour in the
'                 middle and back to the top colour.
'                 -1 = linear: from the top colour to the bottom colour.
'
' The Tintwave utility copies such a line to the clipboard. Paste it into the
' form's code and put the form's name (or Me) in place of FormName. Set the form's
' AutoRedraw property to True and call the routine from the form's Resize event:
'
'   Private Sub Form_Resize()
'       Tintwave Me, 130, 75, 0, 255, 255, 100, -1, 1
'   End Sub
'
' The blend is then painted when the form first appears and again whenever its
' size changes, and it survives being covered and uncovered. A form that never
' changes its size can instead call it once, in Form_Load, also with AutoRedraw
' True. With AutoRedraw False whatever is drawn is lost when the form is covered;
' then call it from Form_Paint as well.
'
' The routine draws only the bands and changes nothing of the form: not its
' DrawWidth, ScaleMode, AutoRedraw, BackColor or size. The bands start one band
' in from the top or left edge. A horizontal blend first fills the left edge, but
' a linear vertical blend leaves a strip one band high at the top as the form
' shows it: give the form a BackColor near the top colour. A form 15020 units or
' more wide or high gets 1501 wider bands in that direction.

Option Explicit

' Bands the table holds in each direction.
Private Const BandLimit As Long = 1501

Public Sub Tintwave(TheForm As Form, ByVal TopRed As Double, ByVal TopGreen As Double, _
                    ByVal TopBlue As Double, ByVal BottomRed As Double, _
                    ByVal BottomGreen As Double, ByVal BottomBlue As Double, _
                    ByVal Orientation As Integer, ByVal Effect As Integer)
    Dim AreaWidth As Double, AreaHeight As Double
    Dim AreaLeft As Double, AreaTop As Double, AreaRight As Double, AreaBottom As Double
    Dim ColumnCount As Long, RowCount As Long
    Dim RowHeight As Double, ColumnWidth As Double
    Dim HalfColumns As Long, HalfRows As Long
    Dim BoxRed(0 To 2) As Double, BoxGreen(0 To 2) As Double, BoxBlue(0 To 2) As Double
    Dim BandRed(1 To BandLimit) As Double
    Dim BandGreen(1 To BandLimit) As Double
    Dim BandBlue(1 To BandLimit) As Double
    Dim BandColour(1 To BandLimit) As Long
    Dim Bands As Long, k As Long
    Dim RowTop As Double, ColumnLeft As Double

    ' Anything but 1 counts as vertical and as linear.
    If Orientation <> 1 Then
        Orientation = -1
    End If
    If Effect <> 1 Then
        Effect = -1
    End If

    ' The drawing area and the band sizes, in the form's own units.
    AreaWidth = TheForm.ScaleWidth
    AreaHeight = TheForm.ScaleHeight
    ColumnCount = BandCount(AreaWidth)
    RowCount = BandCount(AreaHeight)
    AreaLeft = 0
    AreaRight = AreaWidth
    AreaTop = 0
    AreaBottom = AreaHeight
    If Int(AreaHeight / 10) > BandLimit Then
        ' A full table of rows keeps its exact height: rounded, the 1501 rows could
        ' end up to 750 units above the bottom edge.
        RowHeight = (AreaBottom - AreaTop) / RowCount
    Else
        RowHeight = CLng((AreaBottom - AreaTop) / RowCount)
    End If
    ColumnWidth = (AreaRight - AreaLeft) / ColumnCount
    HalfColumns = ColumnCount \ 2
    HalfRows = RowCount \ 2

    ' The two colours, and the step per band of each channel.
    BoxRed(0) = TopRed
    BoxGreen(0) = TopGreen
    BoxBlue(0) = TopBlue
    BoxRed(1) = BottomRed
    BoxGreen(1) = BottomGreen
    BoxBlue(1) = BottomBlue
    If Orientation = 1 Then
        Bands = ColumnCount
    Else
        Bands = RowCount
    End If
    BoxRed(2) = StepOf(BoxRed(0), BoxRed(1), Bands)
    BoxGreen(2) = StepOf(BoxGreen(0), BoxGreen(1), Bands)
    BoxBlue(2) = StepOf(BoxBlue(0), BoxBlue(1), Bands)

    ' The band table: band 1 is the top colour and each further band adds one step,
    ' so the last band stays one step short of the bottom colour.
    BandRed(1) = BoxRed(0)
    BandGreen(1) = BoxGreen(0)
    BandBlue(1) = BoxBlue(0)
    For k = 2 To Bands
        BandRed(k) = BandRed(k - 1) + BoxRed(2)
        If BandRed(k) < 0 Then
            BandRed(k) = 0
        End If
        BandGreen(k) = BandGreen(k - 1) + BoxGreen(2)
        If BandGreen(k) < 0 Then
            BandGreen(k) = 0
        End If
        BandBlue(k) = BandBlue(k - 1) + BoxBlue(2)
        If BandBlue(k) < 0 Then
            BandBlue(k) = 0
        End If
    Next k
    For k = 1 To Bands
        BandColour(k) = RGB(Channel(BandRed(k)), Channel(BandGreen(k)), Channel(BandBlue(k)))
    Next k

    ' Row k runs from k row heights below the top edge, column k from k column widths
    ' right of the left edge. The mirrored blends paint the middle band twice, the
    ' second time in the bottom colour's band.
    If Effect = 1 And Orientation = -1 Then
        For k = 1 To HalfRows
            RowTop = AreaTop + k * RowHeight
            TheForm.Line (AreaLeft, RowTop)-(AreaRight, RowTop + RowHeight), BandColour(2 * k), BF
        Next k
        For k = HalfRows To RowCount - 2
            RowTop = AreaTop + k * RowHeight
            TheForm.Line (AreaLeft, RowTop)-(AreaRight, RowTop + RowHeight), _
                         BandColour(RowCount - 2 * (k - HalfRows)), BF
        Next k
    ElseIf Effect = 1 And Orientation = 1 Then
        TheForm.Line (AreaLeft, AreaTop)-(AreaLeft + 2 * ColumnWidth, AreaBottom), BandColour(2), BF
        For k = 1 To HalfColumns
            ColumnLeft = AreaLeft + k * ColumnWidth
            TheForm.Line (ColumnLeft, AreaTop)-(ColumnLeft + ColumnWidth, AreaBottom), _
                         BandColour(2 * k), BF
        Next k
        For k = HalfColumns To ColumnCount - 2
            ColumnLeft = AreaLeft + k * ColumnWidth
            TheForm.Line (ColumnLeft, AreaTop)-(ColumnLeft + ColumnWidth, AreaBottom), _
                         BandColour(ColumnCount - 2 * (k - HalfColumns)), BF
        Next k
    ElseIf Orientation = -1 Then
        For k = 1 To RowCount
            RowTop = AreaTop + k * RowHeight
            TheForm.Line (AreaLeft, RowTop)-(AreaRight, RowTop + RowHeight), BandColour(k), BF
        Next k
    Else
        TheForm.Line (AreaLeft, AreaTop)-(AreaLeft + 2 * ColumnWidth, AreaBottom), BandColour(1), BF
        For k = 1 To ColumnCount
            ColumnLeft = AreaLeft + k * ColumnWidth
            TheForm.Line (ColumnLeft, AreaTop)-(ColumnLeft + ColumnWidth, AreaBottom), _
                         BandColour(k), BF
        Next k
    End If
End Sub

' Whole bands of 10 units in a span, at least 2 and at most BandLimit.
Private Function BandCount(ByVal Span As Double) As Long
    Dim Whole As Double

    Whole = Int(Span / 10)
    If Whole > BandLimit Then
        BandCount = BandLimit
    ElseIf Whole < 2 Then
        BandCount = 2
    Else
        BandCount = Whole
    End If
End Function

' The change per band from one colour's channel to the other's over a number of bands.
Private Function StepOf(ByVal FromValue As Double, ByVal ToValue As Double, _
                        ByVal Bands As Long) As Double
    If FromValue <> ToValue Then
        StepOf = (ToValue - FromValue) / Bands
    Else
        StepOf = 0
    End If
End Function

' A band value as a colour channel for RGB: the nearest whole number, a half going to
' the even one as CLng rounds it, kept within 0 to 255.
Private Function Channel(ByVal Value As Double) As Long
    If Value < 0 Then
        Channel = 0
    ElseIf Value > 255 Then
        Channel = 255
    Else
        Channel = CLng(Value)
    End If
End Function
