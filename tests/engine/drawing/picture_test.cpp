/*
 * Checks pictures and cameras by comparing computed pixels and points with values worked out by
 * hand or by a simpler route. Vector art is drawn whole and then again in bands or as a cut-out
 * part, and the two results are compared channel by channel within small tolerances. Encoded files
 * are built in memory and then altered or cut, to show that Decode refuses them with a
 * FormatException and that loading a damaged asset gives no sprite. The camera test runs the same
 * point through both projections, with settings chosen so that they agree.
 */
#include <gmock/gmock.h>

#include "engine/assets/resources.h"
#include "engine/base/exceptions.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/pictures/sprite.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using Pictures = kvr::testing::EngineTest;
using Cameras = kvr::testing::EngineTest;

TEST_F(Pictures, SurviveEncodingAndScaleWithoutBleedingHiddenColour) {
    Picture picture({2, 1}, {255, 0, 0, 255});
    // Green hidden under zero alpha: encoding must preserve it exactly, while scaling must not let
    // it show.
    picture.At(1, 0) = {0, 255, 0, 0};
    EXPECT_TRUE(std::ranges::equal(Picture::Decode(picture.EncodePng()).Pixels(), picture.Pixels()));
    // Alpha averages to 127.5 and rounds to 128. Colour is weighted by alpha, so the red stays at
    // 255; a plain average of the channels would give a muddy half red, half green.
    EXPECT_EQ(picture.Scaled({1, 1}).At(0, 0), (Color32{255, 0, 0, 128}));
}

TEST_F(Pictures, VectorArtKnowsItsSizeAndRasterisesAtAnyOther) {
    WriteAsset("dot.svg",
               R"(<svg stroke-width="9" viewBox="0 0 20 10"><rect width="10" height="10" fill="#00f"/></svg>)");
    const Ref<Sprite> sprite = Resources::Load<Sprite>("dot");
    // The document has no width or height, so its size comes from the viewBox.
    EXPECT_EQ(sprite->Size(), Vector2(20, 10));
    // Ten pixels a unit gives 200 by 100, with the 10-unit square covering columns 0 to 99.
    // Columns 99 and 100 are thus the last inside and the first outside.
    const Picture large = sprite->texture->Rasterise(10);
    EXPECT_EQ(large.At(99, 50), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(large.At(100, 50).a, 0);
}

TEST_F(Pictures, LargeVectorArtDrawnInBandsLooksAsWhenDrawnWhole) {
    const std::string scene =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 300 200">
        <defs><linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="200">
            <stop offset="0" stop-color="#081820"/><stop offset="1" stop-color="#f0c060"/></linearGradient></defs>
        <rect width="300" height="200" fill="url(#sky)"/>
        <circle cx="150" cy="100" r="77.7" fill="#2a6" stroke="#fff" stroke-width="3" opacity="0.8"/>
        <path d="M0 49.5 L300 150.5" stroke="#f00" stroke-width="1.3"/></svg>)svg";
    /// The largest difference of a channel, and the mean of all.
    const auto differs = [](const Picture& one, const Picture& other) {
        int most = 0;
        double sum = 0;
        for (std::size_t i = 0; i < one.Pixels().size(); ++i) {
            const Color32 a = one.Pixels()[i], b = other.Pixels()[i];
            // The channels are bytes but are subtracted as int, so a negative difference does not
            // wrap round.
            for (const int each : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}) {
                most = std::max(most, std::abs(each));
                sum += std::abs(each);
            }
        }
        return std::pair(most, sum / (4.0 * static_cast<double>(one.Pixels().size())));
    };
    // An exact doubling, a size that is no whole multiple of the document's, and one with other
    // proportions.
    for (const Vector2Int& size : {Vector2Int(600, 400), Vector2Int(451, 301), Vector2Int(700, 300)}) {
        // One band means drawn whole, which is the reference for the banded pictures.
        const Picture whole = Picture::RasteriseSvg(scene, size, 1);
        for (const int bands : {2, 3, 4}) {
            const Picture banded = Picture::RasteriseSvg(scene, size, bands);
            ASSERT_EQ(banded.Size(), whole.Size()) << size.x << "x" << size.y << " in " << bands;
            // A drawn whole, a long slanted edge drifts by a share of a pixel on its way down; a band starts afresh.
            // A band out of place by a row, or a seam, would differ by far more.
            const auto [most, mean] = differs(banded, whole);
            // One edge pixel may differ by up to 24 of 255. The mean keeps such pixels rare: at
            // 600 by 400 there are 960,000 channel values, so their differences must sum to less
            // than 48,000.
            EXPECT_LE(most, 24) << size.x << "x" << size.y << " in " << bands;
            EXPECT_LT(mean, 0.05) << size.x << "x" << size.y << " in " << bands;
        }
    }
    // What a band cannot show alike is drawn whole.
    for (const std::string& odd : {std::string(R"(<svg width="300" height="200" viewBox="0 0 150 100">)"),
                                   std::string(R"(<svg width="300" height="200" viewBox="0 0 300 200">)" +
                                               std::string(R"(<rect width="50%" height="50%" fill="#fff"/>)"))}) {
        const std::string document = odd + R"(<circle cx="70" cy="50" r="40" fill="#f00"/></svg>)";
        // No tolerance here: the largest difference must be 0, so asking for four bands has to
        // give the very pixels of one.
        EXPECT_EQ(
            differs(Picture::RasteriseSvg(document, {600, 400}, 4), Picture::RasteriseSvg(document, {600, 400}, 1))
                .first,
            0);
    }
}

TEST_F(Pictures, APartOfVectorArtDrawsAsThatPartOfTheWhole) {
    const std::string shapes = R"(<circle cx="150" cy="100" r="77.7" fill="#2a6" stroke="#fff" stroke-width="3"/>
        <path d="M0 49.5 L300 150.5" stroke="#f00" stroke-width="1.3"/><rect x="20" y="20" width="40" height="30"
        fill="#00f"/></svg>)";
    struct Case {
        std::string root;
        /// Twice the document's size.
        Vector2Int size;
    };
    // The second view begins at (10, 30) and not at the origin, which shows whether a cut takes
    // that offset into account.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 300 200">)", {600, 400}},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="250" height="150" viewBox="10 30 250 150">)", {500, 300}},
    };
    for (const auto& [root, size] : cases) {
        const std::string document = root + shapes;
        const Picture whole = Picture::RasteriseSvg(document, size, 1);
        // At twice the size, pixels 37 to 337 across and 13 to 263 down.
        const std::optional<std::string> part = Picture::SvgPart(document, {18.5F, 6.5F, 150, 125});
        ASSERT_TRUE(part);
        for (const int bands : {1, 3}) {
            // The part is 150 by 125 units, so twice its size is 300 by 250, the same scale as the
            // whole.
            const Picture drawn = Picture::RasteriseSvg(*part, {300, 250}, bands);
            ASSERT_EQ(drawn.Size(), Vector2Int(300, 250)) << root;
            int most = 0;
            double sum = 0;
            for (int y = 0; y < 250; ++y) {
                for (int x = 0; x < 300; ++x) {
                    const Color32 a = drawn.At(x, y), b = whole.At(x + 37, y + 13);
                    for (const int each : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}) {
                        most = std::max(most, std::abs(each));
                        sum += std::abs(each);
                    }
                }
            }
            // As with bands, a slanted edge drifts by a share of a pixel; a part out of place by one would differ by
            // far more at the square's edges.
            EXPECT_LE(most, 24) << root << " in " << bands;
            EXPECT_LT(sum / (4.0 * 300 * 250), 0.05) << root << " in " << bands;
        }
    }
    // A document whose view is not its size, or that sizes in shares of the view, cannot be cut.
    for (const std::string& odd : {std::string(R"(<svg width="300" height="200" viewBox="0 0 150 100">)"),
                                   std::string(R"(<svg width="300" height="200">)"),
                                   std::string(R"(<svg width="300" height="200" viewBox="0 0 300 200">)" +
                                               std::string(R"(<rect width="50%" height="50%" fill="#fff"/>)"))}) {
        EXPECT_FALSE(Picture::SvgPart(odd + "</svg>", {0, 0, 10, 10})) << odd;
    }
}

TEST_F(Pictures, PremultiplyingRoundsEveryColourAndAlphaToTheNearest) {
    std::vector<Color32> pixels;
    // Red takes each of the 256 values at each of the 256 alphas, 65,536 pixels in all; green and
    // blue run through other values alongside it.
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int channel = 0; channel < 256; ++channel) {
            const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
            pixels.push_back({byte(channel), byte(255 - channel), byte(channel / 2), byte(alpha)});
        }
    }
    // Premultiply works in place, so the input is copied first to compute the expected values
    // from.
    const std::vector<Color32> straight = pixels;
    Premultiply(pixels);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int alpha = straight[i].a;
        // Adding 127 before the whole-number division rounds to the nearest. Colour 1 at alpha 127
        // gives 254 / 255 = 0, and at alpha 128 gives 255 / 255 = 1. As 255 is odd, no product
        // falls exactly halfway.
        const auto nearest = [&](int channel) { return (channel * alpha + 127) / 255; };
        ASSERT_EQ(pixels[i], (Color32{static_cast<std::uint8_t>(nearest(straight[i].r)),
                                      static_cast<std::uint8_t>(nearest(straight[i].g)),
                                      static_cast<std::uint8_t>(nearest(straight[i].b)), straight[i].a}))
            << "colour " << int(straight[i].r) << " at alpha " << alpha;
    }
}

/// A file of a few bytes may declare a picture of gigabytes: the declared size is refused before anything is drawn.
TEST_F(Pictures, ADeclaredSideOverTheLimitIsRefusedBeforeDecoding) {
    const std::string small = Picture({8, 8}, {1, 2, 3, 255}).EncodePng();
    std::string hugePng = small;
    // The header's width and height, 20,000 each.
    hugePng.replace(16, 8, std::string("\x00\x00\x4E\x20\x00\x00\x4E\x20", 8));
    std::string hugeJpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x4E\x20\x00\x10", 17);
    hugeJpeg += std::string(64, '\0');
    const struct {
        const char* name;
        // Refers to the strings above instead of copying them, so they must outlive the table.
        const std::string& bytes;
        // The limit is inclusive, as the two 8-pixel cases show. A value above Picture::MaxSide
        // does not lift that bound: with 1 << 30 the 20,000-pixel picture is still refused.
        int largestSide;
        bool refused;
    } cases[] = {
        {"a PNG declaring 20,000 a side", hugePng, Picture::MaxSide, true},
        {"a JPEG declaring 20,000 high", hugeJpeg, Picture::MaxSide, true},
        {"a limit above the largest picture", hugePng, 1 << 30, true},
        {"an 8-pixel PNG under a limit of 7", small, 7, true},
        {"an 8-pixel PNG under a limit of 8", small, 8, false},
    };
    for (const auto& tried : cases) {
        if (!tried.refused) {
            EXPECT_EQ(Picture::Decode(tried.bytes, tried.largestSide).Size(), Vector2Int(8, 8)) << tried.name;
            continue;
        }
        // Caught by hand because the message matters: a FormatException for some other damage
        // would not prove that the declared size was the reason.
        try {
            (void)Picture::Decode(tried.bytes, tried.largestSide);
            ADD_FAILURE() << tried.name << " was decoded";
        } catch (const FormatException& refusal) {
            EXPECT_THAT(refusal.what(), ::testing::HasSubstr("pixels, more than")) << tried.name;
        }
    }
}

/// A download cut short is refused by its missing end, before the decoder reads past the bytes and has its say.
TEST_F(Pictures, APngCutShortIsRefusedQuietly) {
    const std::string whole = Picture({8, 8}, {1, 2, 3, 255}).EncodePng();
    // A PNG's signature and header chunk take 33 bytes, so these cuts fall inside the header,
    // shortly after it, and one byte before the end.
    for (const std::size_t kept : {std::size_t{30}, std::size_t{40}, whole.size() - 1}) {
        ::testing::internal::CaptureStderr();
        EXPECT_THROW((void)Picture::Decode(whole.substr(0, kept)), FormatException) << kept;
        // Fetching the text also ends the capture, so each pass must reach this before the next
        // one starts a new capture.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << kept;
    }
}

TEST_F(Pictures, ADamagedFileIsOneLogLineAndNoSprite) {
    const std::pair<std::string, std::string> files[] = {{"empty.png", ""},
                                                         {"cut.png", Picture({8, 8}).EncodePng().substr(0, 40)},
                                                         {"text.jpg", "hello"},
                                                         {"sizeless.svg", "<svg width="}};
    for (const auto& [name, bytes] : files) {
        WriteAsset(name, bytes);
        // The damage must not escape as an exception: the result converts to false and the failure
        // shows only in the log.
        EXPECT_FALSE(Resources::Load<Sprite>(name));
        EXPECT_EQ(kvr::testing::Logged::Take(name), 1);
    }
}

TEST_F(Cameras, MapBetweenWorldAndScreen) {
    const auto camera = Add<Camera>();
    camera->transform().SetPosition({0, 1, -10});
    camera->fieldOfView = 90;
    // The camera is 10 units from the point's plane. A 90-degree field of view reaches 10 units up
    // and down at that distance, just as this orthographic size does, so one set of expected
    // values serves both projections.
    camera->orthographicSize = 10;
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const Vector3 point{5, 6, 0};
        // The point is 5 units right of the camera and 5 above it. With 10 units to the 360 pixels
        // of half the screen's height, that is 180 pixels each way from the centre at (640, 360).
        // The third value is the distance from the camera.
        const Vector3 onScreen{640 + 180, 360 + 180, 10};
        EXPECT_LT(Distance(camera->WorldToScreenPoint(point), onScreen), 0.01F);
        EXPECT_LT(Distance(camera->ScreenToWorldPoint(onScreen), point), 0.01F);

        const Ray ray = camera->ScreenPointToRay(onScreen);
        // The ray starts on the near plane, not at the camera itself.
        EXPECT_NEAR(ray.origin.z, -10 + camera->nearClipPlane, 0.01F);
        // A tiny box round the point shows that the ray passes through it, without computing where
        // they meet.
        EXPECT_TRUE((Bounds{point, Vector3(0.01F)}.IntersectRay(ray)));
        EXPECT_TRUE(camera->Sees(Bounds{point, Vector3(1)}));
        // This box lies behind the camera, which stands at z = -10 and looks towards larger z.
        EXPECT_FALSE(camera->Sees(Bounds{{0, 0, -20}, Vector3(1)}));
    }
}

}  // namespace
}  // namespace kvr::engine
