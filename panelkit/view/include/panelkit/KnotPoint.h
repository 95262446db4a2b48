#pragma once
// What a point of the node editor stands for: a knot, a point on a segment or a control
// point of the outlines being edited, with the store the editor keeps its selection in.
#include <panelkit/PanelkitApi.h>

#include <geomath/DPoint.h>
#include <geomstore/TypedCollects.h>

// What was hit. A knot is numbered by the segment it starts; the end of an open ring's last
// segment is knot n and is reported as KNOT_END on that segment.
enum {
    KNOT_START = 0,
    KNOT_SEGMENT = 1,
    KNOT_END = 2,
    KNOT_CTRL1 = 3,
    KNOT_CTRL2 = 4,
    KNOT_NONE = 5
};

#pragma pack(push, 1)
struct tagKNOTPOINT {
    CDPoint pt;
    int ring;
    int fig;
    int kind;
};
#pragma pack(pop)
static_assert(sizeof(tagKNOTPOINT) == 28, "tagKNOTPOINT is 28 bytes");

class PANELKIT_API CKnotPointCollect : public CTypedCollect<tagKNOTPOINT> {
public:
    CKnotPointCollect();
    explicit CKnotPointCollect(int nBlockBytes);
    ~CKnotPointCollect() override;
};
