#pragma once
// Readers of the vector and tool-path files of other programs: EPS, HPGL and
// DXF outlines become rings in millimetres (no axis flipped); 3D HPGL and
// G-code tool paths fill the 3D paths of an engraving record. Each reader
// answers 1 when it read the file, 0 when the file cannot be opened or
// cannot be read soundly (the user is told why), and then leaves its output
// unchanged. A reader hands back no coordinate that is no number, and no more
// points for a whole file than a budget: what it leaves out it counts.
#include <itempool/ItemPoolApi.h>

#include <geomstore/FigureArray.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <classlib/String.h>
#include <geomath/DPoint.h>

struct tagGRAVEDATA;

// What an import left out: the kinds of entities, commands or blocks not
// read (by their names in the file, in alphabetical order), with how many of
// each: of a kind the reader does not know, with a coordinate that is no
// number or beyond the doubles, or past the points one file may place. In a
// DXF file entities of blocks count each time the block is placed and INSERT
// once for every copy of a block not placed, a block the file lacks among
// them (an array of copies asks for billions at times); the entities of its
// paper space, which are no part of the model, are counted apart.
// A reader that passed over commands that draw because it takes only a few
// of them names those it takes, as the file writes them.
struct tagIMPORTSKIPPED {
    CStringArray kinds;
    CArray<ULONGLONG, ULONGLONG> counts;
    DWORD nPaperSpace = 0;
    CString readsOnly;
};

// PostScript drawing operators of the page description after the set-up,
// with the transformations the page applies. Only painted paths become
// rings: a clipping path or one dropped by newpath does not. What paints
// otherwise (rectstroke, rectfill, text, pictures) is counted by operator.
ITEMPOOL_API int GetEps(CRingArray& out, char* path, tagIMPORTSKIPPED& skipped);
ITEMPOOL_API int GetEps(CRingArray& out, char* path);
// Pen commands PU, PD, PA and PR, and circles and arcs CI, AA and AR drawn
// as a plotter draws them, in chords of their chord angle; everything else,
// label text to the terminator DT sets included, is passed over, and the
// commands among it that draw are counted by name.
ITEMPOOL_API int GetPlt(CRingArray& out, CString& path, tagIMPORTSKIPPED& skipped);
ITEMPOOL_API int GetPlt(CRingArray& out, CString& path);
// One command starting with a letter at nPos of buffer[nBase, nEnd); 0 when
// the command runs on past the end (call again with more data), else 1.
ITEMPOOL_API int ProcessCommand(CRingArray& out, CFigureArray& path, char* buffer, int& nPos, int nBase, int nEnd,
                                int& bRelative, int& bPenDown, int& bFirstPoint, CDPoint& current);
// Chains open paths that meet end to end; closed ones are taken as they are.
ITEMPOOL_API void JoinImportedPaths(CRingArray& out, CRingArray& in);

// LINE, CIRCLE, ARC, POLYLINE with its VERTEX entities, LWPOLYLINE, and
// blocks placed by INSERT with their base point, scale and rotation, also
// inside other blocks defined before or after them. Entities of the paper
// space (group 67 = 1) are left out.
ITEMPOOL_API int GetDXF(CRingArray& out, CString& path, tagIMPORTSKIPPED& skipped);
ITEMPOOL_API int GetDXF(CRingArray& out, CString& path);
// The centre of the arc from start to end that spans the included angle
// (radians, positive counter-clockwise).
ITEMPOOL_API CDPoint GetBulgeArcCenter(const CDPoint& start, const CDPoint& end, double dAngle);

// 3D pen commands: triples x, y, z in plotter units, z pointing down. A path
// starts at the first triple given with the pen down, after a lift too: the
// first-point state only keeps the command's signature that of the 2D reader.
// Circles and arcs (CI, AA, AR) give no depth of their own: they are left out.
ITEMPOOL_API int Get3DPlt(tagGRAVEDATA* pData, CString& path, tagIMPORTSKIPPED& skipped);
ITEMPOOL_API int Get3DPlt(tagGRAVEDATA* pData, CString& path);
ITEMPOOL_API int Process3DCommand(tagGRAVEDATA* pData, CArray<C3DDPoint, const C3DDPoint&>& path, char* buffer,
                                  int& nPos, int nBase, int nEnd, int& bRelative, int& bPenDown, int& bFirstPoint,
                                  C3DDPoint& current);
// G0 to G3 with X, Y, Z, I, J, K and R, arcs in the plane G17, G18 or G19
// chooses, rising along its normal with the angle turned, whole turns as P
// asks; G90/G91, G90.1/G91.1 and G20/G21; G92 and G53 offsets; G28 and G30
// home; the canned cycles G73, G74 and G81 to G89 as the plunges they make,
// repeated by the blocks after them until G80. One block a line, comments
// left out; the points lie where the machine's tool goes. What the reader
// does not carry out is counted by its word and never read as a move of
// another shape. nMillimetres 0 reads inches until the file says otherwise.
ITEMPOOL_API int Get3DGCode(tagGRAVEDATA* pData, CString& path, int nMillimetres, tagIMPORTSKIPPED& skipped);
ITEMPOOL_API int Get3DGCode(tagGRAVEDATA* pData, CString& path, int nMillimetres);
// The number at nPos, blanks before it skipped; 0 when there is none.
ITEMPOOL_API double ReadGCodeNumber(char* buffer, int& nPos, int nBase, int nEnd);
// The centre of the arc of signed radius R counter-clockwise from the first
// point to the second: R > 0 the shorter arc, R < 0 the longer one; the
// chord's middle when R does not reach across.
ITEMPOOL_API CDPoint GetArcCenterByRadius(const CDPoint& first, const CDPoint& second, double dRadius);
