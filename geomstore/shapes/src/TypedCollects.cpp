/*
 * Gives the collection classes their defaulted destructors out of line, so that the code for
 * destroying them is generated here.
 */
#include <geomstore/TypedCollects.h>

CGraphCollect::~CGraphCollect() = default;
CBaseEleCollect::~CBaseEleCollect() = default;
CDPointCollect::~CDPointCollect() = default;
CDRectCollect::~CDRectCollect() = default;
CAttributeCollect::~CAttributeCollect() = default;
CMatricCollect::~CMatricCollect() = default;
CCurveLayoutParaCollect::~CCurveLayoutParaCollect() = default;
CCombineEleCollect::~CCombineEleCollect() = default;
