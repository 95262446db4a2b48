#pragma once
// Resource ids of the node editor and the path tools.

// Prompts of the node commands that wait for a click on the outline.
#define IDS_KNOT_MINUSPT_PROMPT 44119
#define IDS_KNOT_EXTEND_PROMPT 44120
#define IDS_KNOT_CUT_PROMPT 44121
