#pragma once
// Strings of the design view's editing commands.
#define IDS_RESTART_QUESTION 29
#define IDS_CAPTION_TEXTBOLD 51448
#define IDS_CAPTION_ADDOUTLINE 51449
#define IDS_CAPTION_MAKEHOLLOW 51450
#define IDS_UNTITLED 51550
