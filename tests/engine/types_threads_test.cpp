/*
 * Checks that what static Describe methods declare becomes one shared table of members for a
 * class, whichever thread asks first. The described structs list fields, operations, bases, marks
 * and hooks on a Type; the tests fetch the result through TypeOf and reach into live objects
 * through the callbacks of Read and Write. Two of the tests hold eight threads behind an atomic
 * flag so that they ask as close together as possible, then compare the addresses they got, since
 * equal contents alone would not show that the table is shared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/types/type.h"

namespace kvr::engine {
namespace {

using ::testing::ElementsAre;

struct Axle {
    static void Describe(Type<Axle>& type) { type.Field("length", &Axle::length).Field("load", &Axle::load); }

    float length = 1;
    int load = 2;
};

struct Hub {
    static void Describe(Type<Hub>& type) { type.Field("bolts", &Hub::bolts).Operation("Tighten", &Hub::Tighten); }

    void Tighten() { ++bolts; }

    int bolts = 5;
};

struct Wheel : Axle, Hub {
    static void Describe(Type<Wheel>& type) {
        // The order of the Base calls sets the order of the inherited fields: length and load from
        // Axle, then bolts from Hub. Wheel's own "load" takes over the second place instead of
        // adding a fifth entry.
        type.Base<Axle>().Base<Hub>().Field("load", &Wheel::rated).Field("tyre", &Wheel::tyre);
    }

    int rated = 40;
    std::string tyre;
};

TEST(TypeThreads, ThreadsThatAskAtOnceShareOneTableOfTheBasesMembersThenTheClasss) {
    std::atomic<bool> go = false;
    std::vector<const std::vector<MemberInfo>*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads run. Each
        // thread writes only its own slot of a vector that is already full size, so the slots need
        // no lock.
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[i] = &TypeOf<Wheel>().Fields();
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(std::ranges::count(seen, seen.front()), seen.size());

    // The class's own "load" hides its base's, in the base's place.
    std::vector<std::string> names;
    for (const MemberInfo& field : *seen.front()) names.push_back(field.name);
    EXPECT_THAT(names, ElementsAre("length", "load", "bolts", "tyre"));
    Wheel wheel;
    const auto number = [&](std::string_view name) {
        int value = 0;
        // The callback gets an untyped pointer to the field, and the cast must match the declared
        // type. This helper therefore suits int fields such as "load" and "bolts", but not "tyre".
        TypeOf<Wheel>().FindField(name)->Read(&wheel, [&](void* field) { value = *static_cast<int*>(field); });
        return value;
    };
    EXPECT_EQ(number("load"), 40);
    EXPECT_EQ(number("bolts"), 5) << "read through the second base";
    // An operation is run through Write. Tighten takes no argument, so the callback has nothing to
    // fill in, and bolts goes from 5 to 6.
    TypeOf<Wheel>().FindOperation("Tighten")->Write(&wheel, [](void*) {});
    EXPECT_EQ(wheel.bolts, 6);
}

// Described by a class that does not name its bases, so each field is found through the base that declares it.
struct Spoke : Axle, Hub {
    static void Describe(Type<Spoke>& type) {
        // In C++ the type of &Spoke::bolts is int Hub::*, not int Spoke::*, so the offset it holds
        // counts from the Hub part and must be adjusted to reach the field from a Spoke.
        type.Field("bolts", &Spoke::bolts).Field("length", &Spoke::length).Field("gauge", &Spoke::gauge);
    }

    double gauge = 2.5;
};

TEST(TypeThreads, AFieldOfABaseThatIsNotDescribedIsReadAndWrittenWithinThatBase) {
    Spoke spoke;
    spoke.bolts = 7;
    spoke.length = 3.5F;
    const TypeInfo& type = TypeOf<Spoke>();
    // The second argument serves only to choose V: 0 gives int, 0.0F float and 0.0 double, each
    // matching the field that is read.
    const auto read = [&]<class V>(std::string_view name, V) {
        V value{};
        type.FindField(name)->Read(&spoke, [&](void* field) { value = *static_cast<V*>(field); });
        return value;
    };
    EXPECT_EQ(read("bolts", 0), 7);
    EXPECT_EQ(read("length", 0.0F), 3.5F);
    EXPECT_EQ(read("gauge", 0.0), 2.5);
    // Both bolts and length come first in their own base. Without the step to the Hub part, this
    // write would land in length, which is why length is checked afterwards.
    type.FindField("bolts")->Write(&spoke, [](void* field) { *static_cast<int*>(field) = 9; });
    EXPECT_EQ(spoke.bolts, 9);
    EXPECT_EQ(spoke.length, 3.5F) << "the first base is left alone";
}

struct Size {
    int teeth = 0;
};

struct Pinion {
    static void Describe(Type<Pinion>& type) {
        type.Mark(Size{12}).Field("teeth", &Pinion::teeth).AfterRead(&Pinion::cut);
    }

    void cut() { steps.push_back("pinion"); }

    int teeth = 12;
    std::vector<std::string> steps;
};

struct Cog : Pinion {
    static void Describe(Type<Cog>& type) {
        type.Base<Pinion>().Named("kvr.test.SmallCog").Field("pitch", &Cog::pitch).AfterRead(&Cog::mesh).Mark(Size{8});
    }

    void mesh() { steps.push_back("cog"); }

    float pitch = 0.5F;
};

TEST(TypeThreads, WhatAClassIsIsKnownAtOnceAndItsMembersAndHooksAreMadeOnceWhoeverAsksFirst) {
    const TypeInfo& type = TypeOf<Cog>();
    EXPECT_EQ(type.fullName, "kvr.test.SmallCog");
    EXPECT_EQ(type.name, "SmallCog");
    EXPECT_TRUE(type.IsA(TypeOf<Pinion>()));
    // The assertion ends the test on null, because the next line dereferences the mark.
    ASSERT_NE(type.FindMark<Size>(), nullptr);
    EXPECT_EQ(type.FindMark<Size>()->teeth, 8) << "the class's own mark before its base's";
    EXPECT_NE(type.create, nullptr);

    std::atomic<bool> go = false;
    std::vector<const std::vector<MemberInfo>*> hooks(8);
    std::vector<const std::vector<MemberInfo>*> fields(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        // Here the TypeInfo is fetched before the threads start, so they compete only for the
        // hooks and fields, not for TypeOf itself as in the first test.
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            // Half the threads come to the hooks first, half to the fields, which need the base's own members.
            if (i % 2) fields[i] = &type.Fields();
            hooks[i] = &type.AfterRead();
            if (i % 2 == 0) fields[i] = &type.Fields();
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(std::ranges::count(hooks, hooks.front()), hooks.size());
    EXPECT_EQ(std::ranges::count(fields, fields.front()), fields.size());

    std::vector<std::string> names;
    for (const MemberInfo& field : *fields.front()) names.push_back(field.name);
    EXPECT_THAT(names, ElementsAre("teeth", "pitch"));
    Cog cog;
    for (const MemberInfo& hook : type.AfterRead()) hook.Write(&cog, [](void*) {});
    EXPECT_THAT(cog.steps, ElementsAre("pinion", "cog")) << "the base's hook first";
    // Gathering Cog's two hooks must not add to its base's list, which still holds only cut.
    EXPECT_EQ(TypeOf<Pinion>().AfterRead().size(), 1U);
}

}  // namespace
}  // namespace kvr::engine
