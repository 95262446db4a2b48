#pragma once
// The engraving tool file "knifeset.cfg" beside the program, as far as the tool lists read it:
//   0    196 bytes  the engraving style of the engraving attributes dialog
//   196  116 bytes  the active tool
//   312  int32      slot count n
//   316  n x 116    tool slots; slot i holds id i, or -i once deleted
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Array.h>
#include <classlib/String.h>

PANELKIT_API int GetKnifeConfigFile(CString& path);

// Appends the name and id of every slot in use, in file order, to lists the caller keeps;
// returns the names' size afterwards, 0 when the file cannot be opened.
PANELKIT_API int GetAllKnifeName(CStringArray& names, CWordArray& ids);

// Reads slot |index|, the last slot when that is beyond the count; the record stays as it
// was when there is no such slot or the file cannot be read.
PANELKIT_API void GetGraveKnifePara(int nIndex, tagGRAVEKNIFEPARA& tool);
