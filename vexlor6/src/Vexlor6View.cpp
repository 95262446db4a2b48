/*
 * Connects the design window to its document: the message map routes commands and messages to
 * handlers, and small accessors reach the element pool and the undo store that the document owns.
 * Drawing requests are forwarded to the pool, while Redraw lays the text selection, the active
 * tool and the grid over the base view's picture. Changes to elements run between StartEdit and
 * EndEdit, so that one user action becomes one undo step. Commands pass through OnCmdMsg first,
 * which brings pending edits into the element set before a handler looks at it. Most methods reach
 * through the document without a check and so need one attached.
 */
#include "Vexlor6View.h"

#include "ChildFrame.h"
#include "MainFrame.h"
#include "Vexlor6Doc.h"
#include "ShellMessages.h"

#include "Vexlor6Res.h"

#include <itempool/TextSet.h>
#include <panelkit/MapLibPicker.h>
#include <panelkit/Operator.h>
#include <panelkit/ViewMessages.h>

// Lets the framework create the view from its runtime class, which the document template in
// CVexlor6App::InitInstance names.
IMPLEMENT_DYNCREATE(CVexlor6View, CShowView)

BEGIN_MESSAGE_MAP(CVexlor6View, CShowView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_CONTEXTMENU()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_IME_COMPOSITION, OnImeComposition)
    ON_COMMAND(ID_VIEW_REDRAWALL, OnRedrawScreen)
    ON_MESSAGE(VM_HIDECARET, OnMsgHideCaret)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(VM_RECOLOR, OnMsgColor)
    ON_MESSAGE(VM_TRANSFORM, OnMsgTransform)
    ON_MESSAGE(VM_REFRESH, OnMsgRefreshMessage)
    ON_MESSAGE(VM_NEWTEXT, OnMsgNewText)
    ON_MESSAGE(MM_FILLEDITINFO, OnMsgGetFontInfo)
    ON_MESSAGE(VM_CREATEHCARET, OnMsgCreateCaret)
    ON_MESSAGE(VM_CREATEVCARET, OnMsgCreateVCaret)
    ON_MESSAGE(VM_SETCARETPOS, OnMsgSetCaretPos)
    ON_MESSAGE(VM_PALETTECOLORS, OnMsgPaletteColors)
    ON_MESSAGE(VM_MULTIPAGE, OnMsgMultiPage)
    ON_MESSAGE(VM_ADDCOLORRINGS, OnMsgAddColorRings)
    ON_MESSAGE(MM_CLOSEFONTFILE, OnMsgCloseFontFile)
    ON_MESSAGE(VM_STARTKNOTEDIT, OnMsgStartKnotEdit)
    ON_MESSAGE(VM_HANDLETOOLEND, OnMsgHandleToolEnd)
    // Text layout and attribute commands.
    ON_COMMAND_EX(ID_TEXT_HORZ, OnTextArrange)
    ON_COMMAND_EX(ID_TEXT_HORZREV, OnTextArrange)
    ON_COMMAND_EX(ID_TEXT_VERT, OnTextArrange)
    ON_COMMAND_EX(ID_TEXT_VERTREV, OnTextArrange)
    ON_UPDATE_COMMAND_UI(ID_TEXT_HORZ, OnUpdateTextArrange)
    ON_UPDATE_COMMAND_UI(ID_TEXT_HORZREV, OnUpdateTextArrange)
    ON_UPDATE_COMMAND_UI(ID_TEXT_VERT, OnUpdateTextArrange)
    ON_UPDATE_COMMAND_UI(ID_TEXT_VERTREV, OnUpdateTextArrange)
    ON_COMMAND(ID_TEXT_ALONGLINE, OnTextAlongLine)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ALONGLINE, OnUpdateTextArrange)
    ON_COMMAND(ID_TEXT_ARC, OnTextArc)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ARC, OnUpdateTextArrange)
    ON_COMMAND_EX(ID_TEXT_ALIGNLEFT, OnTextAlign)
    ON_COMMAND_EX(ID_TEXT_ALIGNCENTER, OnTextAlign)
    ON_COMMAND_EX(ID_TEXT_ALIGNRIGHT, OnTextAlign)
    ON_COMMAND_EX(ID_TEXT_ALIGNFILL, OnTextAlign)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ALIGNLEFT, OnUpdateTextAlign)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ALIGNCENTER, OnUpdateTextAlign)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ALIGNRIGHT, OnUpdateTextAlign)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ALIGNFILL, OnUpdateTextAlign)
    ON_COMMAND_EX(ID_TEXT_WHOLETOP, OnTextWholeAlign)
    ON_COMMAND_EX(ID_TEXT_WHOLEMIDDLE, OnTextWholeAlign)
    ON_COMMAND_EX(ID_TEXT_WHOLEBOTTOM, OnTextWholeAlign)
    ON_COMMAND_EX(ID_TEXT_WHOLEFILL, OnTextWholeAlign)
    ON_UPDATE_COMMAND_UI(ID_TEXT_WHOLETOP, OnUpdateTextWholeAlign)
    ON_UPDATE_COMMAND_UI(ID_TEXT_WHOLEMIDDLE, OnUpdateTextWholeAlign)
    ON_UPDATE_COMMAND_UI(ID_TEXT_WHOLEBOTTOM, OnUpdateTextWholeAlign)
    ON_UPDATE_COMMAND_UI(ID_TEXT_WHOLEFILL, OnUpdateTextWholeAlign)
    ON_COMMAND(ID_TEXT_FONT, OnTextFont)
    ON_COMMAND_EX(ID_TEXT_SIZE, OnTextSize)
    ON_COMMAND_EX(ID_TEXT_ABSSIZE, OnTextSize)
    ON_COMMAND(ID_TEXT_ATTRIBUTE, OnTextAttribute)
    ON_COMMAND(ID_TEXT_BASELINE, OnTextBaseline)
    ON_COMMAND(ID_TEXT_SLANT, OnTextSlant)
    ON_COMMAND(ID_TEXT_ROTATE, OnTextRotate)
    ON_COMMAND(ID_TEXT_SPACING, OnTextSpacing)
    ON_COMMAND(ID_TEXT_ADDFRAME, OnTextAddFrame)
    ON_UPDATE_COMMAND_UI(ID_TEXT_FONT, OnUpdateTextAttr)
    ON_UPDATE_COMMAND_UI(ID_TEXT_SIZE, OnUpdateTextAttr)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ABSSIZE, OnUpdateTextAttr)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ATTRIBUTE, OnUpdateTextAttr)
    ON_UPDATE_COMMAND_UI(ID_TEXT_BASELINE, OnUpdateTextAttr)
    ON_UPDATE_COMMAND_UI(ID_TEXT_SLANT, OnUpdateTextAttr)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ROTATE, OnUpdateTextAttr)
    ON_UPDATE_COMMAND_UI(ID_TEXT_SPACING, OnUpdateTextAttr)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ADDFRAME, OnUpdateTextAttr)
    ON_COMMAND(ID_TEXT_GRADUAL, OnTextGradual)
    ON_COMMAND(ID_OUTLINE_BOLD, OnTextBold)
    ON_COMMAND(ID_OUTLINE_ADD, OnAddOutline)
    ON_COMMAND(ID_OUTLINE_HOLLOW, OnMakeHollow)
    ON_COMMAND(ID_OUTLINE_DELINTERSECT, OnDelIntersect)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_BOLD, OnUpdateOutlineCommands)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_ADD, OnUpdateOutlineCommands)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_HOLLOW, OnUpdateOutlineCommands)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_DELINTERSECT, OnUpdateOutlineCommands)
    ON_COMMAND(ID_GRAPH_CONTOUR, OnGraphContour)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_CONTOUR, OnUpdateSelectMode)
    ON_COMMAND(ID_GRAPH_ADDFRAME, OnGraphAddFrame)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_ADDFRAME, OnUpdateSelectMode)
    ON_COMMAND(ID_TEXT_TOGRAPH, OnTextToGraph)
    // Display, snap and grid commands.
    ON_COMMAND(ID_VIEW_PREVIEW, OnViewPreview)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PREVIEW, OnUpdateViewPreview)
    ON_COMMAND(ID_VIEW_BASELINE, OnViewBaseLine)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BASELINE, OnUpdateViewBaseLine)
    ON_COMMAND(ID_VIEW_BACKGROUND, OnViewBackground)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BACKGROUND, OnUpdateViewBackground)
    ON_COMMAND(ID_SET_BACKGRID, OnBackGrid)
    ON_COMMAND(ID_SNAP_SETTINGS, OnSnapSettings)
    ON_UPDATE_COMMAND_UI(ID_SNAP_SETTINGS, OnUpdateSnapSettings)
    ON_COMMAND(ID_SNAP_KEYPOINTS, OnSnapKeyPoints)
    ON_UPDATE_COMMAND_UI(ID_SNAP_KEYPOINTS, OnUpdateSnapKeyPoints)
    ON_COMMAND(ID_SNAP_DISTANCE, OnSnapDistance)
    ON_COMMAND_EX(ID_ORDER_TOP, OnOrderCommand)
    ON_COMMAND_EX(ID_ORDER_UP, OnOrderCommand)
    ON_COMMAND_EX(ID_ORDER_DOWN, OnOrderCommand)
    ON_COMMAND_EX(ID_ORDER_BOTTOM, OnOrderCommand)
    ON_UPDATE_COMMAND_UI(ID_ORDER_TOP, OnUpdateOrder)
    ON_UPDATE_COMMAND_UI(ID_ORDER_UP, OnUpdateOrder)
    ON_UPDATE_COMMAND_UI(ID_ORDER_DOWN, OnUpdateOrder)
    ON_UPDATE_COMMAND_UI(ID_ORDER_BOTTOM, OnUpdateOrder)
    ON_COMMAND_EX(ID_LINEARC_HORZ, OnLineArcStyle)
    ON_COMMAND_EX(ID_LINEARC_VERT, OnLineArcStyle)
    ON_COMMAND_EX(ID_LINEARC_ANY, OnLineArcStyle)
    ON_COMMAND_EX(ID_LINEARC_3PT, OnLineArcStyle)
    ON_COMMAND_EX(ID_LINEARC_TANGENT, OnLineArcStyle)
    ON_COMMAND_EX(ID_LINEARC_CLOSE, OnLineArcStyle)
    ON_COMMAND_EX(ID_LINEARC_OPEN, OnLineArcStyle)
    ON_COMMAND_EX(ID_LINEARC_END, OnLineArcStyle)
    ON_UPDATE_COMMAND_UI(ID_LINEARC_HORZ, OnUpdateLineArcStyle)
    ON_UPDATE_COMMAND_UI(ID_LINEARC_VERT, OnUpdateLineArcStyle)
    ON_UPDATE_COMMAND_UI(ID_LINEARC_ANY, OnUpdateLineArcStyle)
    ON_UPDATE_COMMAND_UI(ID_LINEARC_3PT, OnUpdateLineArcStyle)
    ON_UPDATE_COMMAND_UI(ID_LINEARC_TANGENT, OnUpdateLineArcStyle)
    ON_UPDATE_COMMAND_UI(ID_LINEARC_CLOSE, OnUpdateLineArcStyle)
    ON_UPDATE_COMMAND_UI(ID_LINEARC_OPEN, OnUpdateLineArcStyle)
    // Alignment, distribution, boolean and split commands.
    ON_COMMAND_EX(ID_ALIGN_LEFT, OnAlignCommand)
    ON_COMMAND_EX(ID_ALIGN_RIGHT, OnAlignCommand)
    ON_COMMAND_EX(ID_ALIGN_VCENTRE, OnAlignCommand)
    ON_COMMAND_EX(ID_ALIGN_TOP, OnAlignCommand)
    ON_COMMAND_EX(ID_ALIGN_BOTTOM, OnAlignCommand)
    ON_COMMAND_EX(ID_ALIGN_HCENTRE, OnAlignCommand)
    ON_COMMAND_EX(ID_ALIGN_CENTRE, OnAlignCommand)
    ON_COMMAND_EX(ID_ALIGN_CIRCLE, OnAlignCommand)
    ON_COMMAND_EX(ID_SAMESIZE_WIDTH, OnAlignCommand)
    ON_COMMAND_EX(ID_SAMESIZE_HEIGHT, OnAlignCommand)
    ON_COMMAND_EX(ID_SAMESIZE_ALL, OnAlignCommand)
    ON_COMMAND(ID_ALIGN_PAGEHORZ, OnCenterHorz)
    ON_COMMAND(ID_ALIGN_PAGEVERT, OnCenterVert)
    ON_COMMAND(ID_ALIGN_SPACEHORZ, OnSpaceHorz)
    ON_COMMAND(ID_ALIGN_SPACEVERT, OnSpaceVert)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_LEFT, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_RIGHT, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_VCENTRE, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_TOP, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_BOTTOM, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_HCENTRE, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_PAGEVERT, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_PAGEHORZ, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_SPACEHORZ, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_SPACEVERT, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_CENTRE, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_CIRCLE, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_SAMESIZE_WIDTH, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_SAMESIZE_HEIGHT, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_SAMESIZE_ALL, OnUpdateAlign)
    ON_COMMAND_EX(ID_BOOL_UNION, OnCombine)
    ON_COMMAND_EX(ID_BOOL_INTERSECT, OnCombine)
    ON_COMMAND_EX(ID_BOOL_XOR, OnCombine)
    ON_COMMAND_EX(ID_BOOL_DIFF, OnCombine)
    ON_UPDATE_COMMAND_UI(ID_BOOL_UNION, OnUpdateCombine)
    ON_UPDATE_COMMAND_UI(ID_BOOL_INTERSECT, OnUpdateCombine)
    ON_UPDATE_COMMAND_UI(ID_BOOL_XOR, OnUpdateCombine)
    ON_UPDATE_COMMAND_UI(ID_BOOL_DIFF, OnUpdateCombine)
    ON_COMMAND(ID_SPLIT_LINES, OnSplitByLines)
    ON_COMMAND(ID_SPLIT_RAYS, OnSplitByRays)
    ON_COMMAND(ID_SPLIT_RINGS, OnSplitByRings)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_LINES, OnUpdateSplit)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_RAYS, OnUpdateSplit)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_RINGS, OnUpdateSplit)
    // Grouping and transform commands.
    ON_COMMAND(ID_ARRANGE_GROUP, OnGroup)
    ON_UPDATE_COMMAND_UI(ID_ARRANGE_GROUP, OnUpdateGroup)
    ON_COMMAND(ID_ARRANGE_UNGROUP, OnUngroup)
    ON_UPDATE_COMMAND_UI(ID_ARRANGE_UNGROUP, OnUpdateUngroup)
    ON_COMMAND(ID_ARRANGE_COMBINE, OnCombineToGraph)
    ON_UPDATE_COMMAND_UI(ID_ARRANGE_COMBINE, OnUpdateCombineToGraph)
    ON_COMMAND(ID_ARRANGE_BREAK, OnBreakToGraphs)
    ON_UPDATE_COMMAND_UI(ID_ARRANGE_BREAK, OnUpdateHasSelection)
    ON_COMMAND(ID_TRANS_BYNUMBER, OnDefByNumber)
    ON_COMMAND(ID_TRANS_MOVE, OnTransMove)
    ON_COMMAND(ID_TRANS_SCALE, OnTransScale)
    ON_COMMAND(ID_TRANS_SIZE, OnTransScale)
    ON_COMMAND(ID_TRANS_ROTATE, OnTransRotate)
    ON_COMMAND(ID_TRANS_MIRROR, OnTransMirror)
    ON_COMMAND(ID_TRANS_SKEW, OnTransSkew)
    ON_UPDATE_COMMAND_UI(ID_TRANS_BYNUMBER, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_MOVE, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_SCALE, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_SIZE, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_ROTATE, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_MIRROR, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_SKEW, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_PARAM, OnUpdateSelectMode)
    // Clipboard, copy, paste and undo commands.
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_MULTICOPY, OnMultiCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_MULTICOPY, OnUpdateMultiCopy)
    ON_COMMAND(ID_EDIT_PASTELINE, OnPasteAlongLine)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTELINE, OnUpdatePasteAlongLine)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    // Envelope transform commands.
    ON_COMMAND(ID_TRANS_ART, OnArtTrans)
    ON_COMMAND(ID_TRANS_CYLINDER, OnTransCylinder)
    ON_COMMAND(ID_TRANS_FRUSTUM, OnTransFrustum)
    ON_COMMAND(ID_TRANS_BALL, OnTransBall)
    ON_COMMAND(ID_TRANS_RING, OnTransRing)
    ON_COMMAND(ID_TRANS_PERSPECTIVE, OnTransPerspective)
    ON_UPDATE_COMMAND_UI(ID_TRANS_ART, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_CYLINDER, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_FRUSTUM, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_BALL, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_RING, OnUpdateSelectMode)
    ON_UPDATE_COMMAND_UI(ID_TRANS_PERSPECTIVE, OnUpdateSelectMode)
    // Quick input, text split, replace copy, language and part-fill commands.
    ON_COMMAND(ID_EDIT_QUICKINPUT, OnQuickInput)
    ON_COMMAND(ID_TEXT_SPLIT, OnSplitText)
    ON_COMMAND(ID_TEXT_JOINEDSCRIPT, OnJoinedScriptInput)
    ON_UPDATE_COMMAND_UI(ID_TEXT_JOINEDSCRIPT, OnUpdateJoinedScriptInput)
    ON_COMMAND(ID_EDIT_REPLACECOPY, OnReplaceCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPLACECOPY, OnUpdateReplaceCopy)
    ON_COMMAND(ID_TEXT_REGLANGUAGE, OnRegLanguage)
    ON_COMMAND(ID_OUTLINE_CANCELFILL, OnCancelPartFill)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_CANCELFILL, OnUpdateCancelPartFill)
    // Table, lock and settings commands.
    ON_COMMAND(ID_TABLE_INSERT, OnInsertTable)
    ON_COMMAND(ID_TABLE_MERGE, OnMergeCells)
    ON_COMMAND(ID_TABLE_SPLIT, OnSplitCells)
    ON_COMMAND(ID_TABLE_ADDROW, OnAddRow)
    ON_COMMAND(ID_TABLE_ADDCOLUMN, OnAddColumn)
    ON_COMMAND(ID_TABLE_DELROW, OnDeleteRow)
    ON_COMMAND(ID_TABLE_DELCOLUMN, OnDeleteColumn)
    ON_COMMAND(ID_TABLE_CELLWIDTH, OnCellWidth)
    ON_COMMAND(ID_TABLE_CELLHEIGHT, OnCellHeight)
    ON_COMMAND(ID_TABLE_LINEWIDTH, OnTableLineWidth)
    ON_UPDATE_COMMAND_UI(ID_TABLE_MERGE, OnUpdateTableCommand)
    ON_UPDATE_COMMAND_UI(ID_TABLE_SPLIT, OnUpdateTableCommand)
    ON_UPDATE_COMMAND_UI(ID_TABLE_ADDROW, OnUpdateTableCommand)
    ON_UPDATE_COMMAND_UI(ID_TABLE_ADDCOLUMN, OnUpdateTableCommand)
    ON_UPDATE_COMMAND_UI(ID_TABLE_DELROW, OnUpdateTableCommand)
    ON_UPDATE_COMMAND_UI(ID_TABLE_DELCOLUMN, OnUpdateTableCommand)
    ON_UPDATE_COMMAND_UI(ID_TABLE_CELLWIDTH, OnUpdateTableCommand)
    ON_UPDATE_COMMAND_UI(ID_TABLE_CELLHEIGHT, OnUpdateTableCommand)
    ON_UPDATE_COMMAND_UI(ID_TABLE_LINEWIDTH, OnUpdateTableCommand)
    ON_COMMAND(ID_SET_LOCK, OnLockUnlock)
    ON_COMMAND(ID_SNAP_TYPES, OnSnapTypes)
    ON_COMMAND(ID_SET_GUIDELINES, OnGuideLines)
    ON_COMMAND(ID_SET_BASEDIRECTION, OnBaseDirection)
    ON_COMMAND(ID_SET_FORBID, OnForbidAttr)
    ON_UPDATE_COMMAND_UI(ID_SET_FORBID, OnUpdateSelectMode)
    ON_COMMAND(ID_OUTLINE_SMOOTHALL, OnSmoothAll)
    ON_COMMAND(ID_TRANS_CANCEL, OnCancelRotate)
    ON_UPDATE_COMMAND_UI(ID_TRANS_CANCEL, OnUpdateCancelRotate)
    ON_COMMAND(ID_SET_TEMPLATES, OnTemplateManage)
    ON_COMMAND(ID_SET_RESTART, OnRestart)
    // Graph parameters and text attributes relayed by the main window.
    ON_MESSAGE(MM_GRAPHACTION, OnMsgGraphPara)
    ON_MESSAGE(MM_SETTEXTSIZE, OnMsgTextSize)
    ON_MESSAGE(MM_SETTEXTFORMAT, OnMsgTextFormat)
    ON_MESSAGE(MM_SETFONTS, OnMsgFontType)
    ON_MESSAGE(MM_SETALIGNBITS, OnMsgAlignBits)
    ON_MESSAGE(MM_ARRANGE, OnMsgArrange)
    ON_MESSAGE(VM_ABSSIZE, OnMsgTextAbsSize)
    // Import and export of other formats, and the text columns.
    ON_COMMAND(ID_FILE_READ, OnFileRead)
    ON_COMMAND(ID_FILE_READ3D, OnRead3DData)
    ON_COMMAND(ID_FILE_SAVEOTHER, OnSaveOtherFormat)
    ON_COMMAND(ID_TEXT_COLUMNS, OnColumns)
    ON_COMMAND(ID_FILE_READMAPLIB, OnReadNewMapLib)
    // Clip-art drops and the user symbol libraries.
    ON_MESSAGE(VM_DROPQUERY, OnMsgDropQuery)
    ON_MESSAGE(VM_DROPSYMBOL, OnMsgDropSymbol)
    ON_MESSAGE(VM_DRAGFEEDBACK, OnMsgDragFeedback)
    ON_COMMAND(ID_MAPLIB_ADD, OnAddToUserLib)
    ON_UPDATE_COMMAND_UI(ID_MAPLIB_ADD, OnUpdateSelectMode)
    ON_COMMAND(ID_MAPLIB_MANAGE, OnMapLibManage)
    // The page border and emblems.
    ON_COMMAND(ID_BORDER_ARRANGE, OnArrangeAlongBorder)
    ON_UPDATE_COMMAND_UI(ID_BORDER_ARRANGE, OnUpdateArrangeAlongBorder)
    ON_COMMAND(ID_BORDER_BOTTOMLINE, OnAddBottomLine)
    ON_UPDATE_COMMAND_UI(ID_BORDER_BOTTOMLINE, OnUpdateAddBottomLine)
    ON_COMMAND(ID_BORDER_MODIFY, OnModifyBorder)
    ON_COMMAND(ID_BORDER_CUSTOM, OnCustomBorder)
    ON_COMMAND(ID_BORDER_CONCENTRIC, OnConcentricBorder)
    ON_UPDATE_COMMAND_UI(ID_BORDER_CONCENTRIC, OnUpdateConcentricBorder)
    ON_COMMAND(ID_BORDER_BADGE, OnBadge)
    // Outline check.
    ON_COMMAND(ID_OUT_CHECKERRORS, OnCheckErrors)
    // Output and machining commands.
    ON_COMMAND(ID_OUT_CUT, OnCutOut)
    ON_COMMAND(ID_OUT_GRAVE, OnGraveOut)
    ON_COMMAND(ID_OUT_LASER, OnLaserOut)
    ON_COMMAND(ID_PATH_SAVEFILE, OnSaveGravePath)
    ON_COMMAND(ID_PATH_DELETE, OnDeleteGravePath)
    ON_COMMAND(ID_PATH_2D, On2DGravePath)
    ON_COMMAND(ID_PATH_3D, On3DGravePath)
    ON_COMMAND(ID_PATH_LASER, OnLaserPath)
    ON_COMMAND(ID_PATH_CUTLETTER, OnCutLetterPath)
    ON_COMMAND(ID_PATH_SAW, OnSawPath)
    ON_COMMAND(ID_DRILL_POINT, OnDrillPoint)
    ON_COMMAND(ID_DRILL_CONTOUR, OnDrillContour)
    ON_UPDATE_COMMAND_UI(ID_DRILL_CONTOUR, OnUpdateHasSelection)
    ON_COMMAND(ID_DRILL_AREA, OnDrillArea)
    ON_UPDATE_COMMAND_UI(ID_DRILL_AREA, OnUpdateHasSelection)
    ON_COMMAND(ID_PATH_ENGRAVE, OnEngravePath)
    ON_COMMAND(ID_PATH_MILL, OnMillPath)
    ON_COMMAND(ID_OUT_IMAGEENGRAVE, OnImageEngrave)
    ON_UPDATE_COMMAND_UI(ID_OUT_IMAGEENGRAVE, OnUpdateImageEngrave)
    ON_COMMAND(ID_OUT_BADGESPLIT, OnBadgeSplit)
    ON_COMMAND(ID_OUTLINE_SINGLELINE, OnSingleLine)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_SINGLELINE, OnUpdateHasSelection)
    ON_COMMAND(ID_PATH_TOGRAPH, OnPathToGraph)
    ON_UPDATE_COMMAND_UI(ID_PATH_TOGRAPH, OnUpdatePathToGraph)
    ON_COMMAND(ID_OUT_MINORITYTEXT, OnMinorityText)
    ON_UPDATE_COMMAND_UI(ID_OUT_MINORITYTEXT, OnUpdateMinorityText)
    // Tracing wizard.
    ON_COMMAND(ID_IMAGE_CONVERT, OnImageConvert)
    ON_COMMAND(ID_IMAGE_STRIP, OnImageStrip)
END_MESSAGE_MAP()

CVexlor6View::CVexlor6View()
    : m_pSlctTool(nullptr),
      m_pEditTool(nullptr),
      m_bTableDrag(0),
      m_nBackupMinutes(0),
      m_bPointerOutside(0),
      m_bAskedForName(0),
      m_nNextBackupSlot(1),
      m_nKnotEditElement(-1),
      m_bOpenRingEdit(0),
      m_nPendingWork(0),
      m_bPendingAll(0)
{
}

// The view owns both tools. They start as null and deleting null does nothing, so a view that
// never made them needs no extra test.
CVexlor6View::~CVexlor6View()
{
    delete m_pSlctTool;
    delete m_pEditTool;
    m_ContextMenu.DestroyMenu();
}

// The cast is unchecked and relies on the document template, which pairs this view with
// CVexlor6Doc. Without an attached document the result is null.
CVexlor6Doc* CVexlor6View::GetDocument() const
{
    return static_cast<CVexlor6Doc*>(m_pDocument);
}

CMainFrame* CVexlor6View::Frame() const
{
    return GetMainFrame();
}

// Null when the view has no parent frame or sits in a frame of another class, so callers must test
// the result. The runtime class check is what makes the static cast below valid.
CChildFrame* CVexlor6View::ChildFrame() const
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(CChildFrame)))
        return nullptr;
    return static_cast<CChildFrame*>(pFrame);
}

// Refers to the pool inside the document, not to a copy, so changes through it are changes to the
// document. It dereferences the document pointer and must not be called on a view without one.
CItemPool& CVexlor6View::Pool() const
{
    return GetDocument()->m_ItemPool;
}

// The undo store belongs to the document, so views of the same document share one history.
CUndoRedo& CVexlor6View::Undo() const
{
    return GetDocument()->m_UndoRedo;
}

// Falls back to the selection mode when there is no main frame, so callers can compare the result
// without testing the frame first.
int CVexlor6View::EditMode() const
{
    CMainFrame* pFrame = Frame();
    return pFrame != nullptr ? pFrame->GetEditMode() : EDITMODE_SELECT;
}

// Turns window coordinates into page coordinates through the view's present origin and scale; a
// stored result stays valid when the user zooms, while a stored client point does not.
CDPoint CVexlor6View::PagePoint(CPoint client)
{
    return m_DrawOutput.CPtoPP(client);
}

// Changes the point in place and returns nonzero when the document reports a snap. The document
// asks the guide lines first and goes on to the elements' key points on the current page unless
// the guide lines settled it. Its capture radius is converted through this view's output mapping,
// so the reach in page units follows the zoom.
int CVexlor6View::SnapPoint(CDPoint& point)
{
    return GetDocument()->GetNearHintPoint(this, point, m_nCurrPage);
}

void CVexlor6View::TakeFocus()
{
    if (GetFocus() != this)
        SetFocus();
}

// Draws straight away through a client device context instead of waiting for WM_PAINT. In the
// fill-out case Redraw just invalidates the window, and the picture then comes with the next
// paint.
void CVexlor6View::RedrawNow()
{
    CClientDC dc(this);
    Redraw(&dc);
}

// Opens an undo step and must be matched by one EndEdit after the last change. The present origin
// and scale go into the step along with the edit. The modified flag is set here, before it is
// known whether the selection holds anything to change.
void CVexlor6View::StartEdit()
{
    GetDocument()->SetModifiedFlag(TRUE);
    CDPoint origin = m_DrawOutput.GetClientOrg();
    Undo().StartANewUndo(origin, m_DrawOutput.GetShowScale());
}

// Closes the step opened by StartEdit; entries added between the two belong to one undo.
void CVexlor6View::EndEdit()
{
    Undo().EndANewUndo();
}

int CVexlor6View::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    // A failed base creation returns before the timer and the menu are set up, and -1 makes
    // Windows abandon the window.
    if (CShowView::OnCreate(lpCreateStruct) == -1)
        return -1;
    SendMessage(VM_PALETTECOLORS);
    // Ticks every 60000 ms, once a minute, so longer backup intervals have to be counted in ticks;
    // the counter starts at 0 below.
    SetTimer(VIEW_TIMER_BACKUP, 60000, nullptr);
    m_nBackupMinutes = 0;
    m_bPointerOutside = 0;
    m_bAskedForName = 0;
    // Loaded once for the life of the view and destroyed in the destructor.
    m_ContextMenu.LoadMenu(IDR_CONTEXTMENU);
    return 0;
}

namespace {

// Commands that write, print, send or machine the drawing.
BOOL IsOutputCommand(UINT nID)
{
    // A new command that outputs the drawing has to be added here, or it will run while the node
    // editor still holds its outline. Saving the document itself is not listed because
    // CVexlor6Doc::Serialize adds the edited outline for the time of the writing and removes it
    // again.
    static const UINT outputCommands[] = {
        ID_FILE_SAVEOTHER, ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW, ID_OUT_CUT,
        ID_OUT_GRAVE,      ID_OUT_LASER,  ID_PATH_SAVEFILE,     ID_PATH_2D,            ID_PATH_3D,
        ID_PATH_LASER,     ID_PATH_CUTLETTER, ID_PATH_SAW,      ID_PATH_ENGRAVE,       ID_PATH_MILL,
        ID_DRILL_POINT,    ID_DRILL_CONTOUR,  ID_DRILL_AREA,
    };
    for (UINT nCommand : outputCommands) {
        if (nCommand == nID)
            return TRUE;
    }
    return FALSE;
}

} // namespace

// The outline under the node editor is out of the element set until the editor ends, so output
// would go without it: output commands end the editing first, as leaving the mode does. Text
// typed ahead and held back goes in before any command sees the text or the caret.
BOOL CVexlor6View::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // With a handler info pointer the framework merely asks who would handle the command, and
    // update requests come with another code. Neither may end an edit or insert text, so the work
    // is limited to commands really being carried out.
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr) {
        if (IsOutputCommand(nID) && Frame() != nullptr)
            Frame()->LeaveNodeEditing();
        // Runs for every executed command, not just output ones, and after node editing has ended,
        // so the mode it tests is the one the handler will meet.
        FlushTyping();
    }
    // Comes last: the handler called from here then finds the finished elements and text.
    return CShowView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Makes the text set do its idle work now instead of at the next idle time. Outside the text mode
// nothing happens, which lets OnCmdMsg call it without looking at the mode.
void CVexlor6View::FlushTyping()
{
    CTextSet* pText = Pool().GetTextSet();
    if (EditMode() == EDITMODE_TEXT && pText != nullptr)
        pText->ProcessIdle(this, &m_DrawOutput, m_nCurrPage);
}

void CVexlor6View::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // The message goes to the view being activated, which the parameters allow to be another than
    // this one. OnCreate sends the same message to a new view.
    if (bActivate && pActivateView != nullptr)
        pActivateView->SendMessage(VM_PALETTECOLORS);
    if (!bActivate) {
        CTextSet* pText = Pool().GetTextSet();
        // The font file is not kept open by a view that is losing activation. The text set may be
        // absent, hence the test.
        if (pText != nullptr)
            pText->CloseFontFile();
    }
    CShowView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// This and the next four methods pass the request to the pool with the caller's device context and
// output mapping. They use none of the view's own mapping, so the same elements can be drawn at
// another scale or on another device.
void CVexlor6View::DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage, int nFlag)
{
    Pool().DrawPage(pDC, pOutput, clip, nPage, nFlag);
}

void CVexlor6View::DrawSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage)
{
    Pool().DrawSlctPage(pDC, pOutput, clip, nPage);
}

void CVexlor6View::DrawUnSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage)
{
    Pool().DrawUnSlctPage(pDC, pOutput, clip, nPage);
}

// Takes the caller's own rectangle by reference, where the neighbouring drawing methods work on a
// copy.
void CVexlor6View::DrawGravePage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, CMatric* pMatrix, int nFlag)
{
    Pool().DrawGravePage(pDC, pOutput, clip, nPage, pMatrix, nFlag);
}

void CVexlor6View::DrawPageSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nColorIndex, int nPage,
                                     int bPureColor)
{
    Pool().DrawPageSlctColor(pDC, pOutput, clip, nColorIndex, nPage, bPureColor);
}

void CVexlor6View::StretchAll(CDPoint base, double dScaleX, double dScaleY)
{
    StartEdit();
    CItemPool& pool = Pool();
    CWordArray ids;
    pool.SelectedChainOwners(ids);
    // The list holds owners, not selected entries: two selected blocks of one flowing text give
    // one id, so the text is not scaled twice.
    for (INT_PTR i = 0; i < ids.GetSize(); i++) {
        // Recorded before the element is stretched, as in both StretchKey methods. Keep that order
        // unless AddStretchUndo is known not to read the element's present state.
        Undo().AddStretchUndo(ids[i], base, dScaleX, dScaleY);
        pool.StretchEle(ids[i], base, dScaleX, dScaleY);
    }
    EndEdit();
}

// Stretches one element, selected or not, as an undo step of its own. The overload taking a handle
// opens no step and leaves that to its caller.
void CVexlor6View::StretchKey(int nID, CDPoint base, double dScaleX, double dScaleY)
{
    StartEdit();
    Undo().AddStretchUndo(nID, base, dScaleX, dScaleY);
    Pool().StretchEle(nID, base, dScaleX, dScaleY);
    EndEdit();
}

void CVexlor6View::MoveAll(CDPoint offset)
{
    StartEdit();
    CItemPool& pool = Pool();
    CWordArray ids;
    // Works on chain owners as StretchAll does; a text selected through several of its blocks
    // would otherwise move by a multiple of the offset.
    pool.SelectedChainOwners(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); i++) {
        pool.MoveEle(ids[i], offset);
        // The entry is given the id and the offset, not a copy of the element, so it can follow
        // the move.
        Undo().AddMoveUndo(ids[i], offset.x, offset.y);
    }
    EndEdit();
}

// The copies are made from the selection as it was, groups whole; copies are not selected.
void CVexlor6View::MoveAllCopy(CDPoint offset)
{
    StartEdit();
    CopyElementsMoved(Pool(), offset);
    EndEdit();
}

// Opens and closes its own undo step, so moving several elements through it gives several steps;
// MoveAll puts a whole selection into one.
void CVexlor6View::MoveKey(int nID, CDPoint offset)
{
    StartEdit();
    Pool().MoveEle(nID, offset);
    Undo().AddMoveUndo(nID, offset.x, offset.y);
    EndEdit();
}

// An old rectangle without width or height gives no ratio: the element is then only moved
// to the new corner, so that nothing is scaled by an infinite factor.
void CVexlor6View::StretchKey(int nID, int nHandle, CDRect from, CDRect to)
{
    // The widths are signed and only zero is excluded below, so a rectangle whose right lies left
    // of its left still gives a usable ratio.
    const double dOldWidth = from.right - from.left;
    const double dOldHeight = from.bottom - from.top;
    // Handles fall into two groups: the even ones from 2 to 12 with 3 and 7 stretch, while 1, 5,
    // 9, 11, 13 and 14 move. A number in neither group changes nothing and records nothing.
    const int bStretch = nHandle == 2 || nHandle == 4 || nHandle == 6 || nHandle == 8 || nHandle == 3 ||
                         nHandle == 7 || nHandle == 10 || nHandle == 12;
    const int bMove = nHandle == 1 || nHandle == 5 || nHandle == 9 || nHandle == 11 || nHandle == 13 ||
                      nHandle == 14;
    if (bStretch && dOldWidth != 0.0 && dOldHeight != 0.0) {
        // The rectangle maps onto the new one as a scale about the old corner and a move of that
        // corner; recorded so, undo takes the element back exactly, whatever its kind.
        const int nOption = nHandle == 2 || nHandle == 4 || nHandle == 6 || nHandle == 8 ? 1 : 0;
        // From (10,10)-(30,20) to (15,10)-(55,30) the factors are 40 / 20 = 2 and 20 / 10 = 2,
        // about the point (10,10), and the move recorded next is (5,0). The option goes to the
        // undo entry and to the stretch alike and must stay the same in both.
        Undo().AddStretchUndo(nID, CDPoint(from.left, from.top), (to.right - to.left) / dOldWidth,
                              (to.bottom - to.top) / dOldHeight, nOption);
        Undo().AddMoveUndo(nID, to.left - from.left, to.top - from.top);
        Pool().StretchEle(nID, from, to, nOption);
        return;
    }
    // A stretch handle whose old rectangle has no width or height passes this test and goes on to
    // the plain move.
    if (!bStretch && !bMove)
        return;
    // Just the left and top corners count here: from left 10 to left 25 at the same top gives the
    // offset (15,0), whatever the right and bottom say.
    const CDPoint offset(to.left - from.left, to.top - from.top);
    Pool().MoveEle(nID, offset);
    Undo().AddMoveUndo(nID, offset.x, offset.y);
}

// The rectangles come one per selected element but nID. A block a text flows on into stretches
// the element owning its chain, so of the selected entries sharing an owner only the first acts:
// the owner is stretched once.
void CVexlor6View::StretchAll(int nID, int nHandle, int, CDRect* pFrom, CDRect* pTo)
{
    StartEdit();
    CItemPool& pool = Pool();
    CWordArray owners;
    CWordArray firsts;
    // firsts receives the selection positions at which a new owner appears. The loop walks it with
    // one forward index, so it relies on these positions being in ascending order.
    pool.SelectedChainOwners(owners, &firsts);
    int nRect = 0;
    INT_PTR nNextFirst = 0;
    for (int i = 0; i < pool.GetSelEleNumbers(); i++) {
        // Tested before nID is skipped, so that nNextFirst also moves on when nID itself is a
        // first entry; otherwise it would stick there and no later element would be stretched.
        const bool bFirst = nNextFirst < firsts.GetSize() && firsts[nNextFirst] == i;
        if (bFirst)
            nNextFirst++;
        const int nSelected = pool.GetSelEleID(i);
        if (nSelected == nID)
            continue;
        if (bFirst)
            StretchKey(nSelected, nHandle, pFrom[nRect], pTo[nRect]);
        // Counts entries that do not act as well, because they have rectangles too. With the
        // selection 7, 4, 9, 12, nID 4, and 9 sharing its owner with 7, firsts is 0, 1, 3: element
        // 7 uses rectangle 0, 4 uses none, 9 passes over rectangle 1, and 12 uses rectangle 2.
        nRect++;
    }
    EndEdit();
}

void CVexlor6View::Redraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // Covers the whole client area in page units, not just the part that needs repainting.
    CDRect clip = m_DrawOutput.CPtoPP(client);
    // In this state nothing is drawn directly: the whole window is invalidated and left to the
    // paint message, and the overlays and the caret below are skipped.
    if (m_DrawOutput.IsFillOut()) {
        Invalidate(TRUE);
        return;
    }
    // The base picture has to come first, since the parts below are painted over it: the text
    // selection, then the tool, then the grid.
    CShowView::Redraw(pDC);
    CTextSet* pText = Pool().GetTextSet();
    if (pText != nullptr)
        pText->DrawSlctRegion(pDC, this, client, m_nCurrPage);
    CMainFrame* pFrame = Frame();
    COperator* pTool = pFrame != nullptr ? pFrame->GetOperator() : nullptr;
    // The tool belongs to the main frame and may be working in another view; without this test its
    // marks would show up in every open drawing.
    if (pTool != nullptr && pTool->GetView() == this)
        pTool->OnPaint(pDC, clip);
    CVexlor6Doc* pDoc = GetDocument();
    // The switch and the grid values are the document's, and both are stored in its file header,
    // so views of one document show the same grid.
    if (pDoc->m_nShowGrid)
        DrawBackGrid(pDC, &m_DrawOutput, clip, pDoc->m_PageRect, pDoc->m_BackGrid);
    // Stays at the end so that none of the drawing above goes over the caret.
    ShowCaret();
}

// Runs both preparation steps again before drawing, where RedrawNow alone draws without them. Use
// it when the elements themselves have changed.
void CVexlor6View::OnRedrawAll()
{
    PrepareUnSlctBmp(nullptr);
    PrepareSlctBmp();
    RedrawNow();
}

// The user's repaint: the page drawn afresh, and with it every bar, ruler and scroll bar of the
// main window, whatever was left on them.
void CVexlor6View::OnRedrawScreen()
{
    OnRedrawAll();
    // RDW_UPDATENOW has the repainting done before the call returns, and RDW_ALLCHILDREN takes in
    // the bars and this view as well. Without a main window the view's own redraw above is all
    // that happens.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
