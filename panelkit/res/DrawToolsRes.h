#pragma once
// Resource ids of the drawing, measuring and transforming tools of the design view.

// The measuring tool's hint: width, height and length of the dragged line.
#define IDS_RULER_HINT 44010
// The origin tool's question whether to snap to a corner, an edge middle or the centre.
#define IDS_SNAP_ORIGIN 44106
// The handle images of the rotate and slant tool, 16 pixels apart.
#define IDB_TRANS_HANDLES 1009
