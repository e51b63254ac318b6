' Drives the viewer library by name, and prints what it answers.
Option Explicit
Dim doc, viewer, miniature
Set doc = CreateObject("KXViewer.Doc")
Set viewer = CreateObject("KXViewer.ViewerCtrl")
Set miniature = CreateObject("KXViewer.ViewerMiniature")

WScript.Echo "pdf without its engine: " & doc.Open("other.pdf", "")
WScript.Echo "open: " & doc.Open("letter.ovdf", "")
WScript.Echo "pages: " & doc.PageCount & " of " & doc.PageWidth(1) & " by " & doc.PageHeight(1) & " at " & doc.PageResY(1)
WScript.Echo "text: " & Replace(doc.GetPageText(2), vbCrLf, "/")

WScript.Echo "attach: " & viewer.AttachDoc(doc)
On Error Resume Next
viewer.doc.Close
WScript.Echo "close while attached: error " & Err.Number
On Error GoTo 0
WScript.Echo "found on page: " & viewer.FindString("GOOD", 1, False)
viewer.ViewRatio = 1000
viewer.MiniatureWnd = miniature
WScript.Echo "ratio: " & viewer.ViewRatio & ", thumbnails " & miniature.mini_width & " wide"

viewer.DetachDoc
doc.Close
WScript.Echo "close: " & doc.PageCount
