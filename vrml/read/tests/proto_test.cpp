/*
 * Reads small VRML 2.0 files that declare and use PROTOs and checks the node tree, the logged
 * errors and the state the reader is left with. Read puts the result in the fixture's root, and
 * the tests walk down from there with unchecked casts, so a node's class has to be known from the
 * text or tested before its fields are used. The log is cleared before a read whose first error
 * matters when earlier reads may have filled it. Routes take a second step: reading only queues
 * them, and ResolveRoutes binds them to the nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "builtinfixture.h"
#include "qv2nodes.h"
#include "qvroute.h"

namespace {

using ProtoTest = BuiltInFixture;

// The nodes at the top level of a file are the children of one group, which is what root points
// to. The cast is unchecked, so use this only after a read of a 2.0 file that succeeded.
Qv2Group* Top(QvNode* root) {
    return static_cast<Qv2Group*>(root);
}

// The index is not checked against the count. PROTO and ROUTE statements take no place among the
// children, so in "PROTO P ... P {}" the instance is child 0.
QvNode* Child(QvNode* root, int i) {
    return Top(root)->children.values[i].node;
}

// The body holds two nodes on purpose, to show that the second Shape is not part of an instance.
// The default size 1 1 1 differs from the 2 2 2 a Box has by itself, so a mapping that was ignored
// would show. The fields tint and poke are declared and never used.
const std::string kBoxProto =
    kV2 +
    "PROTO Crate [ field SFVec3f size 1 1 1 field SFColor tint 0 0 1 eventIn SFBool poke ] {\n"
    "  Transform { children Shape { geometry Box { size IS size } } }\n"
    "  Shape { }\n"
    "}\n";

TEST_F(ProtoTest, OnlyTheFirstBodyNodeIsTheInstanceAndInstanceValuesOverrideDefaults) {
    ASSERT_EQ(Read(kBoxProto + "Crate { } Crate { size 4 5 6 } Sphere {}"), 1) << FirstError();
    ASSERT_EQ(Top(root)->children.count, 3);
    // The classes are asserted first because the lambda below casts both children to Qv2Transform
    // without looking.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(Child(root, i)->NodeClass(), &Qv2Transform::nodeClass) << i;
    auto box = [&](int i) {
        auto* transform = static_cast<Qv2Transform*>(Child(root, i));
        auto* shape = static_cast<Qv2Shape*>(transform->children.values[0].node);
        return static_cast<Qv2Box*>(shape->geometry.value.node);
    };
    EXPECT_EQ(Numbers(box(0)->size.value, 3), "1 1 1");
    EXPECT_EQ(Numbers(box(1)->size.value, 3), "4 5 6");
    EXPECT_EQ(Child(root, 2)->NodeClass(), &Qv2Sphere::nodeClass);
    // Each body names two Shapes, so two instances would leave four if the nodes after the first
    // were kept. Only the one inside each Transform may be alive.
    EXPECT_EQ(Qv2Shape::nodeClass.liveCount, 2);
    // Depth must be back at 0 once the read is over, or a later instance would start out as if it
    // were nested.
    EXPECT_EQ(protos->Depth(), 0);
}

// A mismatch inside a body fails the whole read. The error names the field that carries the IS,
// such as "size", and not the PROTO's own field "s".
TEST_F(ProtoTest, IsMappingsThatDoNotMatchFailTheField) {
    const std::pair<std::string, std::string> cases[] = {
        // Declared with another type.
        {kV2 + "PROTO P [ field SFFloat s 1 ] { Box { size IS s } } P {}", "Couldn't read value for field \"size\""},
        // An eventIn is declared but not entered.
        {kV2 + "PROTO P [ eventIn SFVec3f s ] { Box { size IS s } } P {}", "Couldn't read value for field \"size\""},
        // SFLong is not the SFInt32 a field of that class reports.
        {kV2 + "PROTO P [ field SFLong n 2 ] { Switch { whichChoice IS n } } P {}",
         "Couldn't read value for field \"whichChoice\""},
        // IS outside any PROTO body.
        {kV2 + "Box { size IS s }", "Couldn't read value for field \"size\""},
    };
    for (const auto& [file, error] : cases) {
        log.Clear();
        EXPECT_EQ(Read(file), 0) << file;
        EXPECT_EQ(FirstError(), error) << file;
    }
    // The counterpart to the SFLong row: with the type declared as SFInt32 the same mapping is
    // accepted and the value 2 arrives.
    ASSERT_EQ(Read(kV2 + "PROTO P [ field SFInt32 n 2 ] { Switch { whichChoice IS n } } P {}"), 1) << FirstError();
    EXPECT_EQ(static_cast<Qv2Switch*>(Child(root, 0))->whichChoice.value, 2);
}

TEST_F(ProtoTest, DefinitionsAndPrototypesMadeInsideAScopeVanishWithIt) {
    // The top level yields three children: the Box named Outer, the instance of P and the last
    // Shape. Inner and Local are both made inside the body of P, and the last line tries to use
    // Inner from outside.
    const std::string file = kV2 +
                             "DEF Outer Box { size 7 7 7 }\n"
                             "PROTO P [ ] { Group { children [ DEF Inner Box {} USE Outer "
                             "PROTO Local [] { Sphere {} } Local {} ] } }\n"
                             "P {}\n"
                             "Shape { geometry USE Inner }\n";
    ASSERT_EQ(Read(file), 1) << FirstError();
    auto* group = static_cast<Qv2Group*>(Child(root, 1));
    // Three children: the Box named Inner, the shared Outer and the instance of Local. The PROTO
    // statement between them adds none.
    ASSERT_EQ(group->children.count, 3);
    EXPECT_EQ(group->children.values[1].node, Child(root, 0));  // the enclosing names are seen
    EXPECT_EQ(group->children.values[2].node->NodeClass(), &Qv2Sphere::nodeClass);
    // A USE of a name that is gone leaves the field null but does not fail the file. An unknown
    // class, as in the second read below, does.
    EXPECT_EQ(static_cast<Qv2Shape*>(Child(root, 2))->geometry.value.node, nullptr);
    EXPECT_EQ(reader->FindDef(QvAtom::Intern("Inner")), nullptr);

    log.Clear();
    EXPECT_EQ(Read(file + "Local {}"), 0);
    EXPECT_EQ(FirstError(), "Unknown class \"Local\"");
}

TEST_F(ProtoTest, IsValuesAreReadWithTheScopeOfTheInstance) {
    // The instance's value names an outer DEF and passes its own IS on to an inner PROTO.
    const std::string file = kV2 +
                             "PROTO Inner [ field MFNode kids [] ] { Group { children IS kids } }\n"
                             "PROTO Outer [ field MFNode parts [] field SFVec3f size 2 2 2 ] {\n"
                             "  Inner { kids [ Box { size IS size } ] } }\n"
                             "DEF Shared Sphere { radius 3 }\n"
                             "Outer { size 9 8 7 } Inner { kids [ USE Shared ] }\n";
    ASSERT_EQ(Read(file), 1) << FirstError();
    ASSERT_EQ(Top(root)->children.count, 3);
    auto* outer = static_cast<Qv2Group*>(Child(root, 1));
    ASSERT_EQ(outer->children.count, 1);
    // The Box is written as a value for Inner, yet its IS is looked up in Outer, where the text
    // stands; Inner has no field named size. So 9 8 7 goes from the instance of Outer into the
    // Box, and the Box then goes through kids into the Group.
    EXPECT_EQ(Numbers(static_cast<Qv2Box*>(outer->children.values[0].node)->size.value, 3), "9 8 7");
    auto* inner = static_cast<Qv2Group*>(Child(root, 2));
    ASSERT_EQ(inner->children.count, 1);
    // USE passes the node itself through the PROTO field, not a copy, so the pointers are equal.
    EXPECT_EQ(inner->children.values[0].node, Child(root, 0));
}

TEST_F(ProtoTest, ExternprotoAndEmptyBodiesStandAsPlaceholders) {
    // The instance of Far also sets y and z, which its interface does not declare, with a list and
    // a node as values; all of it has to be skipped up to the right brace. Scripted begins with a
    // Script, and the Box behind it must not step in as the instance.
    const std::string file = kV2 +
                             "EXTERNPROTO Far [ field SFFloat x ] [ \"far.wrl#Far\" \"other.wrl\" ]\n"
                             "PROTO Empty [ ] { }\n"
                             "PROTO Scripted [ ] { Script { url \"a.js\" } Box {} }\n"
                             "Group { children [ Far { x 1 y [ 1 2 ] z Box {} } Empty { } Scripted {} Box {} ] }\n";
    ASSERT_EQ(Read(file), 1) << FirstError();
    auto* group = static_cast<Qv2Group*>(First());
    // An instance that cannot be built still takes its place in the list, so the count and the
    // order of the children stay as written.
    ASSERT_EQ(group->children.count, 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(group->children.values[i].node->NodeClass(), &Qv2Unknown::nodeClass) << i;
    // A Box in the last place shows that skipping the instances before it stopped at their own
    // closing braces.
    EXPECT_EQ(group->children.values[3].node->NodeClass(), &Qv2Box::nodeClass);

    // A later PROTO of the same name wins.
    ASSERT_EQ(Read(kV2 + "PROTO P [] { Box {} } PROTO P [] { Sphere {} } P {}"), 1);
    EXPECT_EQ(Child(root, 0)->NodeClass(), &Qv2Sphere::nodeClass);
}

TEST_F(ProtoTest, InstancesThatNestWithoutEndAreAReadError) {
    // P inside itself, A and B inside each other, and P inside a geometry field. With A and B the
    // error names A, the first one met again while it is still being built: A, B, A.
    const std::pair<std::string, const char*> files[] = {
        {kV2 + "PROTO P [ ] { P { } } P { }", "P"},
        {kV2 + "PROTO A [ ] { Group { children B { } } } PROTO B [ ] { A { } } A { }", "A"},
        {kV2 + "PROTO P [ field SFNode n NULL ] { Shape { geometry P { } } } Shape { geometry P { } }", "P"},
    };
    for (const auto& [file, name] : files) {
        log.Clear();
        EXPECT_EQ(Read(file), 0) << file;
        EXPECT_EQ(FirstError(), std::string("PROTO \"") + name + "\" instantiated inside itself") << file;
        // The error leaves from within nested instances, and each level has to be taken back on
        // the way out.
        EXPECT_EQ(protos->Depth(), 0) << file;
    }
    // A default value that instantiates its own PROTO is written outside the body: the limit of
    // nesting ends it.
    log.Clear();
    EXPECT_EQ(Read(kV2 + "PROTO P [ field MFNode n [ P { } ] ] { Group { children IS n } } P { }"), 0);
    EXPECT_EQ(FirstError(), "Nodes nested more than 200 levels deep");
    EXPECT_EQ(protos->Depth(), 0);
}

// Nesting that is no recursion: each PROTO's body holds the next one, or an instance of a PROTO
// is a field value of another instance of it.
TEST_F(ProtoTest, DeeplyNestedInstancesThatDoNotRecurseAreRead) {
    // 40 levels are deep enough to show that nesting alone is no error, and they must still fit
    // under the limit of 200 nested nodes.
    constexpr int kLevels = 40;
    std::string file = kV2 + "PROTO L0 [ ] { Box { size 3 3 3 } }\n";
    for (int i = 1; i <= kLevels; ++i)
        file += "PROTO L" + std::to_string(i) + " [ ] { Group { children L" + std::to_string(i - 1) + " { } } }\n";
    ASSERT_EQ(Read(file + "L" + std::to_string(kLevels) + " { }"), 1) << FirstError();
    QvNode* node = Child(root, 0);
    // The top child is the Group of L40 and each step goes one PROTO down, so 40 steps end at the
    // Box of L0.
    for (int i = 0; i < kLevels; ++i) node = static_cast<Qv2Group*>(node)->children.values[0].node;
    EXPECT_EQ(node->NodeClass(), &Qv2Box::nodeClass);

    // T occurs inside T only through the values given to it, not through its own body, so it must
    // not be taken for a PROTO that instantiates itself. Three instances give three Groups, with
    // the Box below the third.
    ASSERT_EQ(Read(kV2 + "PROTO T [ field MFNode kids [ ] ] { Group { children IS kids } }\n"
                         "T { kids [ T { kids [ T { kids [ Box { } ] } ] } ] }"),
              1)
        << FirstError();
    node = Child(root, 0);
    for (int i = 0; i < 3; ++i) node = static_cast<Qv2Group*>(node)->children.values[0].node;
    EXPECT_EQ(node->NodeClass(), &Qv2Box::nodeClass);
}

// A field value of an instance inside a PROTO body may be an IS of the PROTO's own field.
TEST_F(ProtoTest, ChainedIsPassesTheOuterValueOn) {
    // Every level has a different default, so the size of the Box tells which level supplied it: 1
    // 1 1 is Inner, 2 2 2 Middle and 0 0 0 Outer.
    const std::string protos3 = kV2 +
                                "PROTO Inner [ field SFVec3f t 1 1 1 ] { Box { size IS t } }\n"
                                "PROTO Middle [ field SFVec3f m 2 2 2 ] { Inner { t IS m } }\n"
                                "PROTO Outer [ field SFVec3f u 0 0 0 ] { Middle { m IS u } }\n";
    // For "Outer { u 4 5 6 }" the value goes from u to m to t and then to size. "Outer { }" gives
    // 0 0 0, because a default handed down by an IS counts as a given value and overrides the
    // defaults further in.
    const std::pair<std::string, std::string> cases[] = {
        {"Outer { u 4 5 6 }", "4 5 6"},
        {"Outer { }", "0 0 0"},
        {"Middle { }", "2 2 2"},
        {"Middle { m 7 8 9 }", "7 8 9"},
    };
    for (const auto& [instance, size] : cases) {
        ASSERT_EQ(Read(protos3 + instance), 1) << instance << ": " << FirstError();
        EXPECT_EQ(Numbers(static_cast<Qv2Box*>(Child(root, 0))->size.value, 3), size) << instance;
    }
    // A chained IS of another type is reported, and the inner default stands.
    log.Clear();
    // Here the read still succeeds, unlike a wrong type on a field of a built-in node: the value
    // of the instance is dropped and the error is only logged.
    ASSERT_EQ(Read(kV2 + "PROTO Inner [ field SFVec3f t 1 1 1 ] { Box { size IS t } }\n"
                         "PROTO Outer [ field SFFloat u 0 ] { Inner { t IS u } } Outer { }"),
              1);
    EXPECT_EQ(FirstError(), "Couldn't read value for field \"t\"");
    EXPECT_EQ(Numbers(static_cast<Qv2Box*>(Child(root, 0))->size.value, 3), "1 1 1");
}

TEST_F(ProtoTest, InstancesThatMultiplyAreLimitedToo) {
    // Each level instantiates the one below it four times: 4^12 instances without deep nesting.
    std::string file = kV2 + "PROTO L0 [ ] { Box { } }\n";
    // L12 would need 4^12 = 16777216 copies of L0, while its nesting is only 13 PROTOs deep.
    // Neither the check for recursion nor the limit on depth would stop it, so a count of all
    // instances has to.
    for (int i = 1; i <= 12; ++i) {
        const std::string below = "L" + std::to_string(i - 1) + " { } ";
        file +=
            "PROTO L" + std::to_string(i) + " [ ] { Group { children [ " + below + below + below + below + "] } }\n";
    }
    EXPECT_EQ(Read(file + "L12 { }"), 0);
    EXPECT_EQ(FirstError(), "More than 100000 PROTO instances in one import");
}

TEST_F(ProtoTest, ProtoErrors) {
    // EXTERNPROTO shares its messages with PROTO, so a file that ends after either word gives the
    // same text. In the row with "SFFloat x ]" the default value is missing, and the closing
    // bracket is met where a number should be.
    const std::pair<std::string, std::string> cases[] = {
        {kV2 + "PROTO", "Premature end of file after PROTO"},
        {kV2 + "PROTO P { Box {} }", "Unable to parse PROTO statement"},
        {kV2 + "EXTERNPROTO", "Premature end of file after PROTO"},
        {kV2 + "ROUTE a.b TO", "Unable to parse ROUTE statement"},
        {kV2 + "ROUTE a.b FROM c.d", "Unable to parse ROUTE statement"},
        {kV2 + "PROTO P [ field SFWhat x 1 ] { Box {} } P {}", "Unknown PROTO declaration field type \"SFWhat\""},
        {kV2 + "PROTO P [ field SFFloat x ] { Box {} } P {}", "Couldn't read value for field \"x\""},
        {kV2 + "PROTO P [ variable SFFloat x 1 ] { Box {} } P {}", "Unknown PROTO declaration key \"variable\""},
        {kV2 + "PROTO P [] { Box {} } P { ", "Expected '}'; got EOF"},
    };
    for (const auto& [file, error] : cases) {
        log.Clear();
        // The result is not checked, because some of these errors fail the file and others are
        // only reported, as the read after the loop shows.
        Read(file);
        EXPECT_EQ(FirstError(), error) << file;
    }
    // A problem in the interface is reported, and the instance is still made.
    log.Clear();
    ASSERT_EQ(Read(kV2 + "PROTO P [ field SFFloat x ] { Box {} } P {}"), 1);
    // Two problems with two entries each, the message and then the place in the file. The second
    // message is therefore at index 2.
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_EQ(log.Entries()[2].text, "VRML read error: Unable to read default value of field \"x\"");
    EXPECT_EQ(Child(root, 0)->NodeClass(), &Qv2Box::nodeClass);
}

TEST_F(ProtoTest, NodeValuesInInterfacesAndInstancesAreNotBuiltToBeMeasured) {
    // Measuring the values must not queue the inline file of a node that is then thrown away.
    ASSERT_EQ(Read(kV2 + "PROTO P [ field MFNode kids [ Inline { url \"a.wrl\" } ] field SFNode one NULL ] "
                         "{ Group { } }\n"
                         "P { kids [ DEF K Inline { url \"b.wrl\" } ] one USE K }"),
              1)
        << FirstError();
    // The body of P is an empty Group with no IS, so neither the default of kids nor the value
    // given to it is ever needed as a node. Each holds an Inline, and building either one would
    // show up in this queue.
    EXPECT_EQ(reader->inlineQueue.count, 0);
    // The DEF inside the value that was passed over must not leave a name behind either.
    EXPECT_EQ(reader->FindDef(QvAtom::Intern("K")), nullptr);
}

TEST_F(ProtoTest, RoutesBindAfterEachFileAndUnbindableOnesAreDropped) {
    // The file is opened and read by hand so that the queue of routes can be looked at between
    // reading and binding.
    OpenBuiltIn(kV2 +
                "DEF T TimeSensor {} DEF I PositionInterpolator {} DEF X Transform {}\n"
                "ROUTE T.fraction_changed TO I.set_fraction\n"
                "ROUTE I.value_changed TO X.set_translation\n"
                "ROUTE Nobody.x TO X.y\n"
                "ROUTE I.value_changed TO Later.set_translation\n"
                "PROTO P [] { Group { children DEF Inside Box {} ROUTE Inside.a TO X.b } }\nP {}\n");
    ASSERT_EQ(ReadVrmlFile(*reader, root), 1) << FirstError();
    // Five ROUTE statements stand in the text, but the one in the body of P is not queued, though
    // P is instantiated.
    EXPECT_EQ(reader->pendingRoutes.count, 4);
    // The result is 0 because two of the four routes, those with Nobody and Later, cannot be
    // bound. It is no count, as the other two are bound all the same. The queue is emptied either
    // way, so the failed ones are not tried again.
    EXPECT_EQ(reader->ResolveRoutes(), 0);
    EXPECT_EQ(reader->pendingRoutes.count, 0);
    auto* time = static_cast<Qv2Node*>(Child(root, 0));
    auto* interpolator = static_cast<Qv2Node*>(Child(root, 1));
    auto* transform = static_cast<Qv2Node*>(Child(root, 2));
    // A route is kept in the list of the node it starts from. The node it leads to only has
    // routeTarget set, which is why the Transform has the mark but an empty list.
    ASSERT_EQ(time->Routes().count, 1);
    auto* route = static_cast<QvRoute*>(time->Routes().front->item);
    EXPECT_EQ(route->from, time);
    EXPECT_EQ(route->to, interpolator);
    EXPECT_STREQ(route->fromEvent, "fraction_changed");
    EXPECT_STREQ(route->toEvent, "set_fraction");
    EXPECT_EQ(route->resolved, 1);
    // Only the route to the Transform is here; the one to Later was dropped and leaves nothing on
    // its source.
    EXPECT_EQ(interpolator->Routes().count, 1);
    EXPECT_EQ(interpolator->routeTarget, 1);
    EXPECT_EQ(transform->routeTarget, 1);
    EXPECT_EQ(time->routeTarget, 0);
    EXPECT_EQ(transform->Routes().count, 0);
    // Taking a route from a node that has none gives null, and being the target of one makes no
    // difference.
    EXPECT_EQ(transform->TakeRoute(), nullptr);
    EXPECT_EQ(transform->TakeDeferredRoute(), nullptr);

    // A target defined in a later file is not found after this one; the next pass binds anew.
    QvNode* next = nullptr;
    ASSERT_EQ(ReadNext(kV2 + "DEF Later Transform {} ROUTE T.isActive TO Later.set_scale", next), 1);
    EXPECT_EQ(reader->ResolveRoutes(), 1);
    // The second pass adds to the routes bound by the first and does not replace them, and T is
    // still known by name from the earlier file.
    EXPECT_EQ(time->Routes().count, 2);
    // The nodes of the second file are not under root, so the test has to release them itself.
    DestroyUnowned(next);

    // Below 2.0 the words have no meaning of their own.
    log.Clear();
    EXPECT_EQ(Read(kV1 + "Info { string IS }"), 1);
}

}  // namespace

namespace {

// Each line counts once, whatever reads it: a string over lines, a PROTO body, a skipped Script,
// ROUTE statements. The error stands on line 5 of each file.
TEST_F(ProtoTest, ErrorsNameTheLineTheyStandOn) {
    const std::string files[] = {
        "WorldInfo { info \"a\nb\nc\" }\nOops { }\n",
        "PROTO P [ ] {\n  Box { }\n}\nOops { }\n",
        "Script {\n  url \"a.js\"\n}\nOops { }\n",
        "DEF A Group { }\nROUTE A.x TO A.y\nROUTE A.x TO A.y\nOops { }\n",
        "PROTO P [ field SFVec3f s 1 1 1 ] { Box { size IS s } }\nP { s 2 2 2\n}\nOops { }\n",
    };
    for (const std::string& body : files) {
        log.Clear();
        EXPECT_EQ(Read(kV2 + body), 0) << body;
        // Two entries must exist before they are indexed: the message first, then the one with the
        // file and line.
        ASSERT_GE(log.Entries().size(), 2u) << body;
        EXPECT_EQ(log.Entries()[0].text, "VRML read error: Unknown class \"Oops\"") << body;
        EXPECT_EQ(log.Entries()[1].text, "   File: main.wrl   Line   5") << body;
    }
}

}  // namespace

namespace {

// Text that is skipped or captured ends where ReadString would end it: a backslash escapes the
// quote after it, an apostrophe is no escape; a body or Script the end of the file leaves open
// fails the file with a read error.
TEST_F(ProtoTest, SkippedAndCapturedTextFollowTheStringRule) {
    // Without the C++ escapes the first string reads "a}\"}": both braces and the escaped quote
    // belong to the string, and a scan that ended at either would close the body too early. In the
    // last row the only brace is inside the quotes, so the Script stays open to the end of the
    // file.
    const std::tuple<std::string, int, std::string> cases[] = {
        {"PROTO P [ ] { WorldInfo { info \"a}\\\"}\" } } P { } Box { }", 1, ""},
        {"Script { url \"x\\\"}\" } Box { }", 1, ""},
        {"Script { url \"a'\" } Box { }", 1, ""},
        {"PROTO P [ ] { WorldInfo { info \"a'\" } } P { } Box { }", 1, ""},
        {"PROTO P [ ] { Box { }", 0, "Unable to parse PROTO statement"},
        {"Script { url \"a}\" ", 0, "Expected '}'; got EOF"},
    };
    for (const auto& [body, ok, error] : cases) {
        log.Clear();
        EXPECT_EQ(Read(kV2 + body), ok) << body;
        EXPECT_EQ(FirstError(), error) << body;
        if (ok) {
            // The number of children is not fixed here; what matters is that the last one is the
            // Box. If the skipped text had ended too late, the Box would have been swallowed.
            const int n = Top(root)->children.count;
            ASSERT_GT(n, 0) << body;
            EXPECT_EQ(Child(root, n - 1)->NodeClass(), &Qv2Box::nodeClass) << body;
        }
    }
}

}  // namespace
