/*
 * Checks the runtime class information that the DECLARE and IMPLEMENT macros add to CObject
 * classes, on a small tree of one base and two siblings. An object must count as its own class and
 * each of its bases but not as its sibling, and a class can create instances only if it was
 * declared for that.
 */
#include <classlib/Object.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShapeObj : public CObject {
    DECLARE_DYNAMIC(CShapeObj)
};

class CCircleObj : public CShapeObj {
    DECLARE_DYNCREATE(CCircleObj)

public:
    int m_radius = 3;
};

class CSquareObj : public CShapeObj {
    DECLARE_DYNCREATE(CSquareObj)
};

IMPLEMENT_DYNAMIC(CShapeObj, CObject)
IMPLEMENT_DYNCREATE(CCircleObj, CShapeObj)
IMPLEMENT_DYNCREATE(CSquareObj, CShapeObj)

} // namespace

TEST(RuntimeClass, KindOfFollowsTheBaseChain)
{
    CCircleObj circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircleObj)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShapeObj)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CSquareObj)));
    EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "CCircleObj");
    EXPECT_EQ(RUNTIME_CLASS(CCircleObj)->m_nObjectSize, static_cast<int>(sizeof(CCircleObj)));
}

TEST(RuntimeClass, CreateObjectOnlyForCreatableClasses)
{
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircleObj)->CreateObject());
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircleObj)));
    // The value 3 comes from the member initializer, so it shows that the object was really
    // constructed.
    EXPECT_EQ(static_cast<CCircleObj*>(made.get())->m_radius, 3);
    // DECLARE_DYNAMIC gives type information only; creation needs the DYNCREATE pair, so the
    // result here is null.
    EXPECT_EQ(RUNTIME_CLASS(CShapeObj)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}
