#pragma once
// Messages of the geometry store; its string table is res/Geomstore.rc.
#define IDS_GEOM_ALLOC_FAIL 58400
#define IDS_GEOM_TRACE_SOURCE_FAIL 58401
#define IDS_GEOM_TRACE_TEMP_FAIL 58402
#define IDS_GEOM_RINGS_NOT_SAVED 58403
