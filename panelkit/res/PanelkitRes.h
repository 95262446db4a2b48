#pragma once
// Resource ids of Panelkit.

// Titles of the sender programs' windows.
#define IDS_SENDER_CUTTER 44045
#define IDS_SENDER_ENGRAVER 44047
#define IDS_SENDER_LASER 44048
#define IDS_SENDER_SAWER 44049
#define IDS_SENDER_HALFCUT 44101

// Job hand-over failures.
#define IDS_SENDER_NOT_STARTED 44900
#define IDS_JOBLIST_NOT_WRITTEN 44901
