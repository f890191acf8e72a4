/*
 * Checks the flag word that animatable objects carry: the values of its named bits, that set,
 * clear and test act on just the bits of their mask, and that making, notifying and deleting
 * references leaves it unchanged. Target and Maker are minimal concrete classes that the flag and
 * reference calls can work on.
 */
#include <gtest/gtest.h>

#include "animatable.h"
#include "interval.h"
#include "reference.h"

namespace {

class Target : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return 0x10; }
    int AutoDelete() override { return 0; }  // lives on the stack
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// Has a single reference slot, so the index passed in is ignored.
class Maker : public ReferenceMaker {
public:
    SClass_ID SuperClassID() override { return 0x10; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return target; }
    void SetReference(int, RefTargetHandle t) override { target = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    RefTargetHandle target = nullptr;
};

// Every bit of the word, one at a time.
DWORD bit(int i) { return DWORD(1) << i; }

}  // namespace

TEST(AnimatableFlags, TheObjectsBitsAreTheDocumentedOnes) {
    EXPECT_EQ(A_OBJ_CREATING, 0x20u);
    EXPECT_EQ(A_HELD, 0x1000u);
    // The mask leaves out 0x20 and 0x1000, the two bits checked above, and the top four bits.
    EXPECT_EQ(A_HOST_RESERVED, 0x0FFFEFDFu);
    EXPECT_EQ(A_HOST_RESERVED & (A_PLUGIN1 | A_PLUGIN2 | A_PLUGIN3 | A_PLUGIN4), 0u);
}

TEST(AnimatableFlags, SetClearAndTestTouchOnlyTheirBits) {
    Target a;
    for (int i = 0; i < 32; ++i) EXPECT_EQ(a.TestAFlag(bit(i)), 0) << i;
    // With the host's bits set as the host may have them, the object's own bits come and go
    // without disturbing them.
    a.SetAFlag(A_HOST_RESERVED);
    for (DWORD own : {A_OBJ_CREATING, A_HELD, A_PLUGIN1, A_PLUGIN4, A_OBJ_CREATING | A_HELD}) {
        a.SetAFlag(own);
        EXPECT_EQ(a.TestAFlag(own), 1) << own;
        a.ClearAFlag(own);
        EXPECT_EQ(a.TestAFlag(own), 0) << own;
        // The whole word is compared, so a clear that took a reserved bit with it, or left one of
        // its own behind, shows up with its bit number.
        for (int i = 0; i < 32; ++i) EXPECT_EQ(a.TestAFlag(bit(i)), (A_HOST_RESERVED & bit(i)) ? 1 : 0) << own << " " << i;
    }
    // TestAFlag answers for any bit of the mask.
    a.ClearAFlag(~DWORD(0));
    a.SetAFlag(A_HELD);
    // One set bit out of two is enough for 1, while the unset bit alone gives 0.
    EXPECT_EQ(a.TestAFlag(A_OBJ_CREATING | A_HELD), 1);
    EXPECT_EQ(a.TestAFlag(A_OBJ_CREATING), 0);
}

TEST(AnimatableFlags, TheHostsReferenceWorkLeavesTheWordAlone) {
    // Declared before maker, so it is destroyed after the object that refers to it.
    Target target;
    Maker maker;
    target.SetAFlag(A_OBJ_CREATING | A_PLUGIN2);
    maker.SetAFlag(A_HELD);
    maker.MakeRefByID(ForeverInterval, 0, &target);
    target.NotifyDependents(ForeverInterval, PART_ALL, REFMSG_CHANGE);
    maker.DeleteAllRefsFromMe();
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(target.TestAFlag(bit(i)), ((A_OBJ_CREATING | A_PLUGIN2) & bit(i)) ? 1 : 0) << i;
        EXPECT_EQ(maker.TestAFlag(bit(i)), (A_HELD & bit(i)) ? 1 : 0) << i;
    }
}
