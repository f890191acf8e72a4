/*
 * Checks the render objects below the scene level: triples, matrices, contexts, the current
 * factory and the scene builder. The helper classes write events into vectors owned by the test,
 * so render order, trace text and deletion order are compared with literal lists. Those vectors
 * are declared before the objects that write to them, because deletions are noted from
 * destructors. The current factory is shared by the whole process, so the fixture clears it on
 * both sides of a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gvoxrendercontext.h"
#include "gvrpnamednode.h"
#include "gvrpobjectfactory.h"
#include "gvrpscenebuilder.h"

namespace {

// A factory that keeps what is traced.
class TracingFactory : public GvRpObjectFactory {
public:
    // Stored as a std::string, so the record holds its own text and does not depend on the
    // caller's buffer.
    void TracePrint(const char* text) override { traced.push_back(text); }
    std::vector<std::string> traced;
};

// An object that notes its own deletion.
class NotedObject : public GvRpObject {
public:
    NotedObject(std::vector<int>& deleted, int id) : deleted(deleted), id(id) {}
    ~NotedObject() override { deleted.push_back(id); }

private:
    // A reference to the test's vector, which must outlive this object because the destructor
    // still writes to it.
    std::vector<int>& deleted;
    int id;
};

// A frame that notes each render and answers as told.
class Frame : public GvRpNamedNode {
public:
    Frame(std::vector<int>& rendered, int id, bool succeeds)
        : GvRpNamedNode("frame"), rendered(rendered), id(id), succeeds(succeeds) {}
    bool Render() override {
        // Noted before the answer is given, so a render that fails is recorded too.
        rendered.push_back(id);
        return succeeds;
    }
    bool Write() override { return true; }

private:
    std::vector<int>& rendered;
    int id;
    bool succeeds;
};

class RenderObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { GvRpObjectFactory::MakeCurrent(nullptr); }
    // Runs while the fixture's factory member is still alive, so no test leaves the current
    // pointer on a factory that is about to go.
    void TearDown() override { GvRpObjectFactory::MakeCurrent(nullptr); }

    TracingFactory factory;
    int job = 0;
    // The tests only compare this pointer, so the address of an int serves as a recognisable value
    // that is not null.
    GvOxRenderJob* const jobPointer = reinterpret_cast<GvOxRenderJob*>(&job);
};

TEST_F(RenderObjectsTest, TripleGivesItsValuesByIndexAndZeroBeyond) {
    const GvRpTriple triple(1.5, -2.0, 3.25);
    // Indices 0 to 2 give x, y and z; 3 and -1 try both sides of the range and must give 0.0.
    const struct {
        int32_t index;
        double value;
    } cases[] = {{0, 1.5}, {1, -2.0}, {2, 3.25}, {3, 0.0}, {-1, 0.0}};
    for (const auto& c : cases) EXPECT_EQ(triple.Get(c.index), c.value) << c.index;
}

TEST_F(RenderObjectsTest, CreatedTriplesAndMatricesHoldTheirValues) {
    std::unique_ptr<GvRpTriple> zero = factory.CreateZeroTriple();
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->x, 0.0);
    EXPECT_EQ(zero->y, 0.0);
    EXPECT_EQ(zero->z, 0.0);
    const GvRpTriple source(4.0, 5.0, 6.0);
    std::unique_ptr<GvRpTriple> copy = factory.CopyTriple(&source);
    ASSERT_TRUE(copy);
    // A different address shows that a new triple was made; a null source gives a null result
    // instead.
    EXPECT_NE(copy.get(), &source);
    EXPECT_EQ(copy->x, 4.0);
    EXPECT_EQ(copy->y, 5.0);
    EXPECT_EQ(copy->z, 6.0);
    EXPECT_FALSE(factory.CopyTriple(nullptr));
    std::unique_ptr<GvRpMatrix4> matrix = factory.CreateMatrix();
    ASSERT_TRUE(matrix);
    for (double value : matrix->values) EXPECT_EQ(value, 0.0);
}

TEST_F(RenderObjectsTest, AContextWithANullTripleIsAFailedCreate) {
    const GvRpTriple triple(1.0, 2.0, 3.0);
    // Each triple is missing once alone and once with the other. The remaining arguments match an
    // ordinary create, which leaves the null triple as the reason for failure.
    const struct {
        const GvRpTriple* position;
        const GvRpTriple* orientation;
    } cases[] = {{nullptr, &triple}, {&triple, nullptr}, {nullptr, nullptr}};
    for (const auto& c : cases)
        EXPECT_FALSE(factory.CreateRenderContext(c.position, c.orientation, 90.0, 0, "a", "b", jobPointer));
    EXPECT_FALSE(factory.CopyRenderContext(nullptr));
}

TEST_F(RenderObjectsTest, AContextCopiesItsTriplesAndACopyDuplicatesEverything) {
    GvRpTriple position(1.0, 2.0, 3.0);
    GvRpTriple orientation(0.1, 0.2, 0.3);
    std::unique_ptr<GvOxRenderContext> context =
        factory.CreateRenderContext(&position, &orientation, 47.5, 160, "frame one", "second", jobPointer);
    ASSERT_TRUE(context);
    // The originals change after the context is made. It must still answer 1.0 and 0.3, which
    // shows that it holds values and not these pointers.
    position.x = 9.0;
    orientation.z = 9.0;
    EXPECT_EQ(context->Position().x, 1.0);
    EXPECT_EQ(context->Orientation().z, 0.3);

    std::unique_ptr<GvOxRenderContext> copy = factory.CopyRenderContext(context.get());
    ASSERT_TRUE(copy);
    // The addresses are compared while both contexts are alive. The source is then deleted, so the
    // reads below would fail if the copy still leaned on its storage.
    EXPECT_NE(&copy->Position(), &context->Position());
    EXPECT_NE(&copy->Orientation(), &context->Orientation());
    EXPECT_NE(copy->name.Text(), context->name.Text());
    context.reset();
    EXPECT_EQ(copy->Position().Get(2), 3.0);
    EXPECT_EQ(copy->Orientation().Get(1), 0.2);
    EXPECT_EQ(copy->FieldOfView(), 47.5);
    EXPECT_EQ(copy->time, 160);
    // The job is the exception to the duplication: the copy carries the same pointer.
    EXPECT_EQ(copy->job, jobPointer);
    EXPECT_STREQ(copy->name.Text(), "frame one");
    EXPECT_STREQ(copy->secondName.Text(), "second");
}

TEST_F(RenderObjectsTest, TheBuilderMakesItsFactoryCurrentAndTheFactoryClearsItWhenItDies) {
    auto other = std::make_unique<TracingFactory>();
    {
        GvRpSceneBuilder builder(other.get());
        EXPECT_EQ(GvRpObjectFactory::Current(), other.get());
    }
    // The builder's end leaves the factory current; it is the factory's own destructor that clears
    // the pointer.
    EXPECT_EQ(GvRpObjectFactory::Current(), other.get());
    other.reset();
    EXPECT_EQ(GvRpObjectFactory::Current(), nullptr);

    GvRpSceneBuilder builder(&factory);
    // Making further factories does not change the current one, and the death of a factory that is
    // not current must leave the pointer alone.
    TracingFactory bystander;
    { TracingFactory dying; }
    EXPECT_EQ(GvRpObjectFactory::Current(), &factory);
}

TEST_F(RenderObjectsTest, ABuilderWithoutAFactoryThrowsItsText) {
    try {
        GvRpSceneBuilder builder(nullptr);
        // Reached only if the constructor returns. The handler below takes a const char*, so an
        // exception of another type would pass it and fail the test.
        FAIL() << "no throw";
    } catch (const char* text) {
        EXPECT_STREQ(text, "SceneBuilder was not constructed correctly!");
    }
}

TEST_F(RenderObjectsTest, RenderAllStopsAtTheFirstFailure) {
    const std::string rendering = "GvRpSceneBuilder::render(): Rendering object.\n";
    const std::string rendered = "GvRpSceneBuilder::render(): Rendered object.\n";
    const std::string failed = "GvRpSceneBuilder::render(): Failed to render object.\n";
    // An empty builder fails without tracing anything. With {true, false, true}, frame 0 traces
    // rendering and rendered, frame 1 traces rendering and failed, and frame 2 is not called, so
    // renders is {0, 1}.
    const struct {
        std::vector<bool> frames;  // false: fails; a missing frame is none
        bool result;
        std::vector<int> renders;
        std::vector<std::string> traced;
    } cases[] = {
        {{}, false, {}, {}},
        {{true, true, true}, true, {0, 1, 2}, {rendering, rendered, rendering, rendered, rendering, rendered}},
        {{true, false, true}, false, {0, 1}, {rendering, rendered, rendering, failed}},
    };
    for (const auto& c : cases) {
        // The factory is shared by the cases, so its record is emptied here; the renders vector
        // and the builder are new for each case.
        factory.traced.clear();
        std::vector<int> renders;
        GvRpSceneBuilder builder(&factory);
        for (size_t i = 0; i < c.frames.size(); ++i) builder.Add(std::make_unique<Frame>(renders, int(i), c.frames[i]));
        EXPECT_EQ(builder.RenderAll(), c.result) << c.frames.size();
        EXPECT_EQ(renders, c.renders);
        EXPECT_EQ(factory.traced, c.traced);
    }
}

TEST_F(RenderObjectsTest, AMissingObjectFailsTheRenderBeforeTheNext) {
    std::vector<int> renders;
    GvRpSceneBuilder builder(&factory);
    builder.Add(std::make_unique<Frame>(renders, 0, true));
    // The null keeps its place in the list: frame 0 renders, the null fails the run, and frame 2
    // is not reached.
    builder.Add(nullptr);
    builder.Add(std::make_unique<Frame>(renders, 2, true));
    EXPECT_FALSE(builder.RenderAll());
    // The braces make a vector with one element of value 0, not an empty one.
    EXPECT_EQ(renders, std::vector<int>{0});
}

TEST_F(RenderObjectsTest, ANodeDeletesItsChildrenFromTheLastAdded) {
    std::vector<int> deleted;
    std::vector<int> renders;
    {
        Frame node(renders, 0, true);
        for (int id = 1; id <= 3; ++id) {
            auto child = std::make_unique<NotedObject>(deleted, id);
            // Taken before the move, since child is null afterwards. AddChild must hand back this
            // same object.
            GvRpObject* expected = child.get();
            EXPECT_EQ(node.AddChild(std::move(child)), expected);
        }
        // A null child is answered with null and not counted, so the count stays at 3.
        EXPECT_EQ(node.AddChild(nullptr), nullptr);
        EXPECT_EQ(node.ChildCount(), 3u);
        EXPECT_EQ(node.Name(), std::optional<std::string>("frame"));
    }
    EXPECT_EQ(deleted, (std::vector<int>{3, 2, 1}));
}

TEST_F(RenderObjectsTest, TheBuilderDeletesItsObjectsFromTheLastAdded) {
    std::vector<int> deleted;
    std::vector<int> renders;
    class NotedFrame : public Frame {
    public:
        NotedFrame(std::vector<int>& renders, std::vector<int>& deleted, int id)
            : Frame(renders, id, true), deleted(deleted), id(id) {}
        ~NotedFrame() override { deleted.push_back(id); }
        // Frame keeps its members private, so this class holds its own reference and id for the
        // destructor.
        std::vector<int>& deleted;
        int id;
    };
    {
        // The inner scope ends the builder while deleted can still be read.
        GvRpSceneBuilder builder(&factory);
        for (int id = 1; id <= 3; ++id) builder.Add(std::make_unique<NotedFrame>(renders, deleted, id));
    }
    EXPECT_EQ(deleted, (std::vector<int>{3, 2, 1}));
}

}  // namespace
