/*
 * Draws small scenes into an offscreen window and checks the pixels that come out, along with the
 * running totals of frames, draw calls, linked programs and texture memory. Most scenes are built
 * from JSON, stepped or captured, and then sampled at points worked out from the layout. Workers
 * draw art and keep pictures and programs on disk, so tests join them before they look at those
 * folders. Several tests restart the engine on a doctored entry to see whether a later launch uses
 * it or replaces it. Others drive a texture cache directly, without a scene.
 */
#include "engine/drawing/rendering.h"

#include <fmt/core.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/label.h"
#include "engine/crypto/digest.h"
#include "engine/device/application.h"
#include "engine/drawing/gpu/texture_cache.h"
#include "engine/files/files.h"
#include "engine/random/random.h"
#include "engine/routines/sequence.h"
#include "engine/routines/worker.h"
#include "support/engine/screenshots.h"
#include "support/engine_test.h"

namespace kvr::engine {

// GoogleTest calls this when a comparison fails, so that the message shows a colour as hex digits.
void PrintTo(const Color32& color, std::ostream* out) {
    *out << '#' << ToHexRgba(ToColor(color));
}

namespace {

using namespace kvr::testing;

constexpr Color32 black{0, 0, 0, 255};
constexpr Color32 white{255, 255, 255, 255};
constexpr Color32 red{255, 0, 0, 255};
constexpr Color32 green{0, 255, 0, 255};
constexpr Color32 blue{0, 0, 255, 255};

/// Of the atlas as it starts.
constexpr int atlasPixels = TextureCache::FirstAtlasSide * TextureCache::FirstAtlasSide;

// Points count from the window's bottom left corner. A RectTransform without fields is a square of
// 100 pixels in the middle of the window, covering 50 to 149 both ways, and many of the sampled
// points rest on that.
class Drawing : public EngineTest {
public:
    Drawing() { OpenOffscreenWindow({200, 200}); }

    // The text goes inside a JSON array, so it may hold several objects separated by commas.
    Ref<SceneObject> overlay(const std::string& children) {
        return Build(R"({"RectTransform": {}, "Canvas": {}, "children": [)" + children + "]}");
    }

    // Takes a new screenshot on each call. A test that compares several points of one picture
    // keeps the Picture and uses PixelAt instead.
    static Color32 at(Vector2 point) { return PixelAt(TakeScreenshot(), point); }

    // The test for a pixel is a plain function pointer, so a lambda passed here cannot capture.
    static int countPixels(bool (*matches)(Color32)) {
        const Picture screen = TakeScreenshot();
        return static_cast<int>(std::ranges::count_if(screen.Pixels(), matches));
    }

    // Looks at red alone, which is enough for white shapes on black: a value from 31 to 224 is
    // neither background nor full white, as at a partly covered edge.
    static bool isGrey(Color32 pixel) { return pixel.r > 30 && pixel.r < 225; }
};

// Writes through a pointer to the caller's variable once it is resumed, so that variable must live
// until the frame has ended.
Routine noteFramesDrawnAtTheEnd(int* drawn) {
    co_yield EndOfFrame;
    *drawn = Rendering::Totals().framesDrawn;
}

TEST_F(Drawing, AnEndOfFrameRoutineRunsOnceTheFrameIsDrawn) {
    Step();
    const int before = Rendering::Totals().framesDrawn;
    // No count of frames is negative, so a routine that had not run by the end of the step would
    // leave -1 and fail the last expectation.
    int drawn = -1;
    overlay(R"({"Image": {"color": "#fff"}, "RectTransform": {}})")
        ->GetComponent<Canvas>()
        ->StartRoutine(noteFramesDrawnAtTheEnd(&drawn));
    Step();
    EXPECT_EQ(Rendering::Totals().framesDrawn, before + 1);
    EXPECT_EQ(drawn, before + 1);
}

TEST_F(Drawing, APanelHasExactColoursRoundCornersABorderAndAShadow) {
    overlay(R"({"Image": {"color": "#fff", "cornerRadius": 30, "borderWidth": 4, "borderColor": "#f00",
                          "shadowColor": "#00f", "shadowOffset": [0, -30], "shadowBlur": 6}, "RectTransform": {}})");
    // The border takes the outer 4 of rows 50 to 149, so 149 is red, 145 is white again and 150
    // lies outside. The point (52, 148) is in the square but beyond the corner's radius of 30. The
    // shadow lies 30 lower, from row 20, where the blur has it at about half strength; by row 40
    // it is full.
    EXPECT_EQ(at({100, 100}), white);
    EXPECT_EQ(at({100, 149}), red);
    EXPECT_EQ(at({100, 145}), white);
    EXPECT_EQ(at({100, 150}), black);
    EXPECT_EQ(at({52, 148}), black);
    EXPECT_EQ(at({100, 40}), blue);
    EXPECT_NEAR(at({100, 20}).b, 128, 30);
}

TEST_F(Drawing, GroupsFadeMasksConfineAndLaterCanvasesCover) {
    Build(R"({"RectTransform": {}, "Canvas": {"sortingOrder": 1},
              "children": [{"RectTransform": {"sizeDelta": [10, 10]}, "Image": {"color": "#0f0"}}]})");
    overlay(R"({"RectTransform": {}, "Mask": {}, "CanvasGroup": {"alpha": 0.5},
                "children": [{"RectTransform": {"sizeDelta": [500, 500]}, "Image": {}}]})");
    // The child is 500 pixels wide, but its parent's mask begins at column 50, and half of white
    // over black is 128. The green square was built first and still shows on top, because its
    // canvas has the higher sorting order.
    EXPECT_NEAR(at({50, 50}).r, 128, 1);
    EXPECT_EQ(at({49, 50}), black);
    EXPECT_EQ(at({100, 100}), green);
}

TEST_F(Drawing, SpritesAreUprightSlicedFittedAndFilled) {
    WriteAsset("flag.svg", R"(<svg width="40" height="20"><rect width="40" height="20" fill="#00f"/>
                              <rect width="10" height="10" fill="#f00"/></svg>)");
    struct Case {
        std::string fields;
        Vector2 point;
        Color32 expected;
    };
    // The image fills the window, with the flag's red at the top left. Stretched, red takes 10/40
    // of the width and 10/20 of the height: columns 0 to 49, rows 100 to 199. Contained, the flag
    // is 200 by 100, which leaves row 155 empty. Covering, it is 400 by 200 and loses 100 columns
    // on each side, the left ones being all of the red.
    const Case cases[] = {
        {R"("fit": "Stretch")", {45, 105}, red},
        {R"("fit": "Stretch")", {45, 95}, blue},
        {R"("fit": "Contain")", {45, 155}, black},
        {R"("fit": "Cover")", {5, 195}, blue},
        {R"("fit": "Sliced", "slices": [12, 2, 2, 12])", {5, 195}, red},
        {R"("fit": "Sliced", "slices": [12, 2, 2, 12])", {15, 195}, blue},
        {R"("fillAmount": 0.5)", {95, 50}, blue},
        {R"("fillAmount": 0.5)", {105, 50}, black},
        {R"("fillAmount": 0.25, "fillMethod": "Clockwise")", {195, 195}, blue},
        {R"("fillAmount": 0.25, "fillMethod": "Clockwise")", {195, 95}, black},
    };
    // A sliced corner keeps the art's own size, so its red ends at column 10 instead of 50. Filled
    // by half, the image stops at column 100; a clockwise quarter fills only the upper right of
    // the window.
    for (const auto& [fields, point, expected] : cases) {
        const auto canvas = overlay(R"({"Image": {"sprite": "flag", )" + fields + "}}");
        EXPECT_EQ(at(point), expected) << fields;
        // Removed at once, so that the next case is not drawn together with this one.
        DestroyImmediate(canvas);
    }
}

TEST_F(Drawing, TheVectorArtThatAFrameLacksIsDrawnAndKeptBeforeItShows) {
    WriteAsset("wide.svg", R"(<svg width="50" height="100"><rect width="50" height="100" fill="#f00"/></svg>)");
    WriteAsset("small.svg", R"(<svg width="10" height="10"><rect width="10" height="10" fill="#0f0"/></svg>)");
    overlay(R"({"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
                "Image": {"sprite": "wide"}},
               {"RectTransform": {"anchorMin": [0.5, 0.4], "anchorMax": [0.7, 0.6], "sizeDelta": [0, 0]},
                "Image": {"sprite": "small"}})");
    const int calls = Rendering::Totals().drawCalls;
    Step();
    // The wide picture is too large for the atlas and has a texture of its own, so the two
    // pictures cannot share a draw call. A frame presented with one of them lacking would count
    // fewer.
    EXPECT_EQ(Rendering::Totals().drawCalls - calls, 2) << "the presented frame has both pictures";
    const int drawn = Rendering::Totals().framesDrawn;
    // The wide picture takes the left half, columns 0 to 99. The small one spans 0.5 to 0.7 of the
    // width, columns 100 to 139, so column 180 shows the background.
    EXPECT_EQ(at({50, 100}), red);
    EXPECT_EQ(at({120, 100}), green);
    EXPECT_EQ(at({180, 100}), black);
    EXPECT_EQ(Rendering::TexturePixels(), atlasPixels + 100 * 200) << "the small one is in the atlas";

    // The entries are written by workers, so the folder is counted only when these are done.
    Worker::JoinAll();
    const std::filesystem::path pictures = Application::TemporaryCachePath() / "pictures";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures), {}), 2);
    Step();
    EXPECT_EQ(Rendering::Totals().framesDrawn, drawn) << "nothing changes once the pictures are there";
}

TEST_F(Drawing, APictureThatCoversIsDrawnOnlyAsFarAsItShows) {
    // Four times as wide as high: covering the square window shows the middle quarter, green and then blue.
    WriteAsset("band.svg", R"(<svg width="400" height="100" viewBox="0 0 400 100"><rect width="400" height="100"
        fill="#f00"/><rect x="150" width="50" height="100" fill="#0f0"/><rect x="200" width="50" height="100"
        fill="#00f"/></svg>)");
    overlay(R"({"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                "Image": {"sprite": "band", "fit": "Cover"}})");
    // Joining between the two steps leaves no drawing under way when the pixels and the texture
    // size are read. The next three tests keep the same order.
    Step();
    Worker::JoinAll();
    Step();
    // Each pixel reads the texel of its own centre: a part a texel out of place would turn an edge's colour.
    EXPECT_EQ(at({0, 100}), green);
    // At 2 pixels to the unit, green takes columns 300 to 399 of the whole 800 and blue 400 to
    // 499. The window shows 300 to 499, so the colours meet between its columns 99 and 100.
    EXPECT_EQ(at({99, 100}), green);
    EXPECT_EQ(at({100, 100}), blue);
    EXPECT_EQ(at({199, 100}), blue);
    // The whole would be 800 pixels wide; its middle takes 200, and two more on each side for filtering.
    EXPECT_EQ(Rendering::TexturePixels(), atlasPixels + 204 * 200);
}

TEST_F(Drawing, APartThatTheRasteriserDrawsAPixelTallerStaysInPlace) {
    // At 200/85 pixels to the unit, the middle quarter of this band is asked for at 204 by 200 pixels and comes out
    // 201 high, reaching a row further into the whole. Drawn as if it were 200 high, its rows would slide by up to a
    // row, most at its bottom edge. Green for 198 of its 200 rows, then blue.
    WriteAsset("band.svg", R"(<svg width="340" height="85" viewBox="0 0 340 85"><rect width="340" height="85"
        fill="#00f"/><rect width="340" height="84.15" fill="#0f0"/></svg>)");
    // The band's 84.15 units of green, at 200/85 pixels each, come to 198 rows, which leaves
    // exactly two rows of blue at the bottom.
    overlay(R"({"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                "Image": {"sprite": "band", "fit": "Cover"}})");
    Step();
    Worker::JoinAll();
    Step();
    EXPECT_EQ(Rendering::TexturePixels(), atlasPixels + 204 * 201) << "the rasteriser rounds this part up";
    // The screen's rows count from the bottom: the last two of the band are blue, with no black below them.
    for (const auto& [y, expected] :
         {std::pair{0, blue}, std::pair{1, blue}, std::pair{2, green}, std::pair{199, green}}) {
        EXPECT_EQ(at({100, static_cast<float>(y)}), expected) << y;
    }
}

TEST_F(Drawing, LargeArtOnAMeshIsDrawnOnlyAsFarAsTheScreenShowsIt) {
    // The screen shows the middle quarter of the cloth, a texel to a pixel: from 300 to 500 of its 800 across. Its art
    // is green from 340 to 400 there, blue from 400 to 460, and red everywhere else.
    WriteAsset("cloth.svg", R"(<svg width="800" height="800" viewBox="0 0 800 800"><rect width="800" height="800"
        fill="#f00"/><rect x="340" y="300" width="60" height="200" fill="#0f0"/><rect x="400" y="300" width="60"
        height="200" fill="#00f"/></svg>)");
    // The view is 2 units high on 200 pixels, so the 8 units of cloth make 800 pixels and each of
    // its 16 segments 50. The screen's 300 to 500 is four whole segments and touches one more on
    // either side: 6 * 50 = 300 pixels, and 4 more for filtering.
    Build(R"({"children": [
      {"Transform": {"position": [0, 0, -10]}, "Camera": {"orthographic": true, "orthographicSize": 1, "ambientLight": "#fff"}},
      {"MeshRenderer": {"mesh": {"type": "QuadMesh", "size": [8, 8], "segments": 16},
                        "material": {"texture": "cloth", "lit": false}}}]})");
    Step();
    Worker::JoinAll();
    Step();
    // Whichever way the cloth faces, each colour is where it belongs.
    const bool mirrored = at({100, 100}) == green;
    const Color32 nearLeft = mirrored ? blue : green, nearRight = mirrored ? green : blue;
    // The art changes colour at columns 40, 100 and 160 of the screen, and each edge is sampled 5
    // pixels to either side. The edges lie evenly about the middle, so a mirrored cloth only swaps
    // green and blue.
    for (const auto& [x, expected] : {std::pair{35, red}, std::pair{45, nearLeft}, std::pair{95, nearLeft},
                                      std::pair{105, nearRight}, std::pair{155, nearRight}, std::pair{165, red}}) {
        EXPECT_EQ(at({static_cast<float>(x), 100}), expected) << x;
    }
    // The whole would be 800 pixels square. The triangles that the screen shows or touches reach from 5/16 to 11/16
    // of it, and two pixels more on each side are drawn for filtering.
    EXPECT_EQ(Rendering::TexturePixels(), atlasPixels + 304 * 304);
}

TEST_F(Drawing, SmallArtOnAMeshIsDrawnWholeThoughTheScreenShowsOnlyPartOfIt) {
    // A card half off the screen, as one that flies in is: drawn whole, so that it is not drawn again as it moves.
    WriteAsset("card.svg", R"(<svg width="600" height="600" viewBox="0 0 600 600"><rect width="600" height="600"
        fill="#0f0"/></svg>)");
    // A unit is 100 pixels here. The card reaches from 0 to 6 across while the view ends at 1, so
    // the right half of the window shows 100 of its 600 columns and the left half none.
    Build(R"({"children": [
      {"Transform": {"position": [0, 0, -10]}, "Camera": {"orthographic": true, "orthographicSize": 1, "ambientLight": "#fff"}},
      {"Transform": {"position": [3, 0, 0]},
       "MeshRenderer": {"mesh": {"type": "QuadMesh", "size": [6, 6], "segments": 16},
                        "material": {"texture": "card", "lit": false}}}]})");
    Step();
    Worker::JoinAll();
    Step();
    EXPECT_EQ(at({150, 100}), green);
    EXPECT_EQ(at({50, 100}), black);
    // A texel to a pixel, and a sixth of its width on the screen; but 600 by 600 is too small to be cut.
    EXPECT_EQ(Rendering::TexturePixels(), atlasPixels + 600 * 600);
}

TEST_F(Drawing, ShaderProgramsAreKeptAndOneThatTheDriverRefusesIsCompiledAgain) {
    namespace fs = std::filesystem;
    const fs::path programs = Application::TemporaryCachePath() / "programs";
    // Joins the workers first, so that entries they are still writing are counted. The order of a
    // directory's entries is unspecified, which is why the two are told apart by size below.
    const auto entries = [&] {
        Worker::JoinAll();
        return std::vector<fs::path>(fs::directory_iterator(programs), {});
    };
    // The canvas goes again after each screenshot, so that every picture shows one panel alone and
    // can be compared whole.
    const auto panel = [&] {
        const auto canvas = overlay(R"({"Image": {"color": "#fff", "cornerRadius": 30, "borderWidth": 4,
                                     "borderColor": "#f00", "shadowColor": "#00f", "shadowOffset": [0, -30],
                                     "shadowBlur": 6}, "RectTransform": {}})");
        Picture screen = TakeScreenshot();
        DestroyImmediate(canvas);
        return screen;
    };
    const auto hasItsBorder = [&] { return PixelAt(panel(), {100, 149}) == red; };
    // Compiled on workers as the window opened, and kept, both at once.
    const Picture compiled = panel();
    ASSERT_EQ(PixelAt(compiled, {100, 149}), red);
    const std::vector<fs::path> both = entries();
    ASSERT_EQ(both.size(), 2);
    // The shaped program is the larger.
    const bool shapedIsSecond = fs::file_size(both[1]) > fs::file_size(both[0]);
    const fs::path shaped = both[shapedIsSecond];
    const std::string good = Files::ReadAll(shaped);
    const std::string plain = Files::ReadAll(both[!shapedIsSecond]);

    // An entry's pixels-only program under the bordered one's key shows that a launch draws with what it finds.
    constexpr std::size_t KeyEnds = 40;
    constexpr std::size_t ChecksumAt = 48;
    constexpr std::size_t BinaryAt = 56;
    // The entry has to be in place before the window opens, since kept programs are taken up from
    // then on.
    const auto launchWith = [&](const std::string& entry) {
        Files::WriteAtomically(shaped, entry);
        Restart();
        OpenOffscreenWindow({200, 200});
    };
    // The key in the first 40 bytes stays the shaped program's. The checksum at 48 and the binary
    // from 56 both come from the plain entry, so they still match each other and the entry is
    // accepted.
    launchWith(good.substr(0, KeyEnds) + plain.substr(KeyEnds));
    EXPECT_FALSE(hasItsBorder());

    std::string refused = good;
    // Every sixteenth byte of the binary is inverted, and the checksum is then computed anew. The
    // entry thus passes its own check, and it is the driver that turns the binary down.
    for (std::size_t i = BinaryAt; i < refused.size(); i += 16) refused[i] = static_cast<char>(~refused[i]);
    const std::uint32_t checksum = Crc32(std::string_view(refused).substr(BinaryAt));
    // The checksum's raw bytes replace the old ones in place, so the entry keeps its length and
    // layout.
    refused.replace(ChecksumAt, sizeof checksum, reinterpret_cast<const char*>(&checksum), sizeof checksum);
    std::string noise(good.size(), '\0');
    for (char& byte : noise) byte = static_cast<char>(Random::Range(0, 256));
    for (const auto& [damage, entry] :
         {std::pair{"refused by the driver", refused}, std::pair{"random bytes", noise}}) {
        launchWith(entry);
        // A refused program is compiled on the main thread as it first draws, an unreadable one on a worker as the
        // window opens; each draws as the first launch's did.
        EXPECT_TRUE(std::ranges::equal(panel().Pixels(), compiled.Pixels())) << damage;
        // Counting the entries also joins the workers, so it comes before the file is read: by
        // then the replacement has been written.
        EXPECT_EQ(entries().size(), 2) << damage;
        EXPECT_NE(Files::ReadAll(shaped), entry) << damage << " is replaced";
    }

    launchWith(good);
    const Picture kept = panel();
    EXPECT_TRUE(std::ranges::equal(kept.Pixels(), compiled.Pixels())) << "a kept program draws as the compiled one";
}

TEST_F(Drawing, AFrameIsDrawnOnlyAfterAVisibleChange) {
    const auto canvas =
        overlay(R"({"name": "Text", "Label": {"text": "a"}}, {"name": "Off", "active": false, "Label": {}})");
    const auto shown = canvas->transform().Find("Text")->GetComponent<Label>();
    // Takes three steps after the change, so that a change which kept on causing frames would be
    // counted up to three times and not pass for one.
    const auto framesAfter = [&](FunctionRef<void()> change) {
        const int before = Rendering::Totals().framesDrawn;
        change();
        Step(3);
        return Rendering::Totals().framesDrawn - before;
    };
    // The first call changes nothing and takes up the one frame that the new canvas itself needs.
    // Without it, that frame would be counted for the first real change.
    EXPECT_EQ(framesAfter([] {}), 1);
    EXPECT_EQ(framesAfter([&] { shown->text = "b"; }), 1);
    EXPECT_EQ(framesAfter([&] { shown->transform().Rotate(Axis::Forward, 5); }), 1);
    // Text on an inactive object and an object with nothing to draw both change the scene but not
    // the picture, so no frame is due.
    EXPECT_EQ(framesAfter([&] { canvas->transform().Find("Off")->GetComponent<Label>()->text = "b"; }), 0);
    EXPECT_EQ(framesAfter([&] { NewObject()->transform().SetPosition(Vector3(1)); }), 0);
    // Comes last, as the label cannot be used after it.
    EXPECT_EQ(framesAfter([&] { Destroy(shown); }), 1);
}

TEST_F(Drawing, EveryDescribedNumberAndColourIsWatchedForChanges) {
    const auto root =
        Build(R"({"RectTransform": {}, "Image": {}, "Label": {}, "RichLabel": {"autoSize": true}, "CanvasGroup": {},
        "Mask": {}, "LayoutElement": {}, "GridLayoutGroup": {}, "VerticalLayoutGroup": {}, "AspectRatioFitter": {}})");
    for (const Ref<CanvasElement>& element : root->GetComponents<CanvasElement>()) {
        // Gathers what the element adds to a fingerprint, so that two calls differ only if
        // something the element reports has changed.
        const auto print = [&] {
            Fingerprint made;
            element->AddTo(made);
            return made;
        };
        for (const MemberInfo& field : element->GetType().Fields()) {
            const TypeInfo& type = field.type();
            // Fields without a place are passed over, as are types other than these three. Each of
            // the three starts with a float, which the write below relies on.
            if (!field.place || (&type != &TypeOf<float>() && &type != &TypeOf<Color>() && &type != &TypeOf<Vector2>()))
                continue;
            // Taken anew for each field, because the changes to earlier fields stay in the
            // element.
            const Fingerprint before = print();
            // The pointer is to the field's first float: the number itself, the first channel of a
            // colour or the x of a vector. One component changed is enough to change the
            // fingerprint.
            field.Write(InstanceOf(*element).object, [](void* value) { *static_cast<float*>(value) += 2; });
            EXPECT_NE(print(), before) << element->GetType().name << "." << field.name;
        }
    }
}

TEST_F(Drawing, PanelsIconsAndTextShareOneDrawCall) {
    overlay(R"({"each": 50, "RectTransform": {}, "Image": {"cornerRadius": 8}, "Mask": {},
                "children": [{"Image": {"sprite": "art/emblem"}}, {"Label": {"text": "Button ${number}"}}]})");
    Step();
    // Compares the total since the window opened, not a difference: this step draws the first
    // frame, and a single break in the batch would make it 2.
    EXPECT_EQ(Rendering::Totals().drawCalls, 1);
}

TEST_F(Drawing, AScreenWithoutMeshesLinksOnlyOneProgram) {
    const auto canvas = overlay(R"({"Label": {"text": "Solo"}}, {"Image": {"sprite": "art/emblem"}})");
    Step();
    EXPECT_EQ(Rendering::Totals().programsLinked, 1) << "text that no mask confines draws as the panels do";
    DestroyImmediate(canvas);
    Add<Camera>();
    Build(R"({"Transform": {"position": [0, 0, 5]},
              "MeshRenderer": {"mesh": {"type": "SlabMesh"}, "material": {"color": "#0f0"}}})");
    // Reading the pixel has the mesh drawn, so it must come before the count of programs.
    ASSERT_EQ(at({100, 100}), green);
    EXPECT_EQ(Rendering::Totals().programsLinked, 2) << "a mesh draws with the plain program";
}

TEST_F(Drawing, TextSurvivesTheAtlasFillingUp) {
    const auto label =
        overlay(R"({"Label": {"text": "MW@", "wrap": false, "fontSize": 60}})")->GetComponentInChildren<Label>();
    const Picture first = TakeScreenshot();
    EXPECT_GT(countPixels([](Color32 pixel) { return pixel == white; }), 500);
    // Steps through the twenty sizes from 240 down to 221, so that glyphs of ever new sizes crowd
    // the atlas before the text returns to its first size.
    for (label->fontSize = 240; label->fontSize > 220; --label->fontSize) Step();
    label->fontSize = 60;
    const Picture last = TakeScreenshot();
    // White text on black needs only one channel compared, and a difference of up to 3 levels is
    // allowed.
    EXPECT_TRUE(std::ranges::equal(first.Pixels(), last.Pixels(),
                                   [](Color32 a, Color32 b) { return std::abs(a.r - b.r) < 4; }));
}

TEST_F(Drawing, AFullAtlasTakesTheNextFramesPicturesIntoTheSameTexture) {
    TextureCache cache(Application::TemporaryCachePath() / "atlas");
    // The texture's name stands for its identity: if the cache made a new texture to take the
    // later frames, the name would differ at the end.
    const unsigned texture = cache.White().texture;
    // Seven of these fill most of the smallest atlas, three to a row, so that each frame's seven find it full of the
    // last frame's.
    constexpr int side = TextureCache::FirstAtlasSide / 3 - 15;
    const auto square = [] { return GlyphPicture{Picture({side, side}, white)}; };
    for (std::uint64_t frame = 0; frame < 3; ++frame) {
        cache.PaintFrame([&] {
            // The keys run from 0 to 6, then 10 to 16, then 20 to 26. No frame finds a glyph of an
            // earlier one, so each needs room for all seven.
            for (std::uint64_t glyph = 0; glyph < 7; ++glyph) cache.FindGlyph(frame * 10 + glyph, square);
        });
    }
    EXPECT_EQ(cache.White().texture, texture) << "the driver would hold the old texture beside the new one";
    EXPECT_EQ(cache.DevicePixels(), atlasPixels);
}

TEST_F(Drawing, ABusyFrameAfterAQuietOneGrowsTheAtlasAtOnce) {
    TextureCache cache(Application::TemporaryCachePath() / "atlas");
    const auto square = [] { return GlyphPicture{Picture({40, 40}, white)}; };
    int paints = 0;
    // PaintFrame may run its callback more than once for a frame, when the pictures do not fit at
    // first. The count starts at 0 for each frame, so that it tells the runs of that frame alone.
    const auto frameOf = [&](TextureCache& textures, std::uint64_t glyphs) {
        paints = 0;
        textures.PaintFrame([&] {
            ++paints;
            for (std::uint64_t glyph = 0; glyph < glyphs; ++glyph) textures.FindGlyph(glyph, square);
        });
    };
    frameOf(cache, 2);
    ASSERT_EQ(cache.DevicePixels(), atlasPixels);
    // A hundred squares fill three first atlases: the frame is painted once more, not once for each doubling.
    frameOf(cache, 100);
    EXPECT_EQ(paints, 2);
    // Three atlases' worth needs two doublings, to 4 times the first size. The first run finds out
    // how much is wanted and the second paints it all; a doubling at a time would have taken a
    // third.
    EXPECT_EQ(cache.DevicePixels(), 4 * atlasPixels);
    // The same glyphs again fit at once, so nothing is painted twice.
    frameOf(cache, 100);
    EXPECT_EQ(paints, 1);

    // What the frame finds already there counts too: twenty-five kept and forty new squares need the same room.
    TextureCache again(Application::TemporaryCachePath() / "again");
    frameOf(again, 25);
    ASSERT_EQ(again.DevicePixels(), atlasPixels);
    // Keys 0 to 24 are there from the last frame and 25 to 64 are new. Counting only the new ones
    // would ask for too little room and cost another run.
    frameOf(again, 65);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(again.DevicePixels(), 4 * atlasPixels);
}

TEST_F(Drawing, PicturesLandInTheAtlasInTheOrderAskedForWhicheverWorkerEndsFirst) {
    // Thousands of dots keep one worker busy long after another has drawn a square.
    std::string dots;
    for (int dot = 0; dot < 10000; ++dot)
        dots += fmt::format(R"(<circle cx="{}" cy="{}" r="0.4"/>)", dot % 64, dot / 64);
    const Ref<Texture> slow = Texture::Decode(R"(<svg width="64" height="64">)" + dots + "</svg>");
    const Ref<Texture> quick = Texture::Decode(R"(<svg width="64" height="64"><rect width="64" height="64"/></svg>)");
    int cache = 0;
    const auto placesOf = [&](const std::vector<const Texture*>& textures, bool onWorkers) {
        // Each call has a new cache with a folder of its own, so no picture is found ready and the
        // slow one really has to be drawn.
        TextureCache textureCache(Application::TemporaryCachePath() / std::to_string(++cache));
        std::vector<Rect> places;
        const auto find = [&] {
            // Cleared at the start because PaintFrame may call this again for the same frame; only
            // the places of the last run count.
            places.clear();
            for (const Texture* texture : textures) places.push_back(textureCache.Find(*texture, 1).uv);
        };
        // Outside a frame, each is drawn at once.
        onWorkers ? textureCache.PaintFrame(find) : find();
        return places;
    };
    const std::vector<Rect> inTurn = placesOf({slow.Get(), quick.Get()}, false);
    // Drawing one after the other gives the places to expect. The order in which workers end can
    // be right by chance, so the frame is tried three times.
    for (int run = 0; run < 3; ++run) EXPECT_EQ(placesOf({slow.Get(), quick.Get()}, true), inTurn);
}

TEST_F(Drawing, TheAtlasStartsSmallAndGrowsOnlyWhenAFrameNeedsMore) {
    const auto label =
        overlay(R"({"Label": {"text": "Menu", "wrap": false, "fontSize": 40}})")->GetComponentInChildren<Label>();
    Step();
    EXPECT_EQ(Rendering::TexturePixels(), atlasPixels);

    label->text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    label->fontSize = 160;
    // Counting takes a screenshot and so draws the enlarged text. It must precede the reads of the
    // texture size, which would otherwise still give that of the small text.
    const int glyphPixels = countPixels([](Color32 pixel) { return pixel == white; });
    EXPECT_GT(Rendering::TexturePixels(), atlasPixels);
    EXPECT_LE(Rendering::TexturePixels(), 2048 * 2048);
    EXPECT_GT(glyphPixels, 2000) << "the glyphs that did not fit at first are drawn";
}

TEST_F(Drawing, ACardShowsOneSideAtATimeAndMeshesHideIt) {
    Add<Camera>();
    const auto card =
        Build(R"({"RectTransform": {"position": [0, 0, 5], "sizeDelta": [4, 4]}, "Canvas": {"renderMode": "WorldSpace"},
        "children": [{"Image": {"color": "#f00"}},
                     {"RectTransform": {"inset": [0, 0, 0, 0], "rotation": [0, 180, 0]}, "Image": {"color": "#00f"}}]})");
    Build(R"({"Transform": {"position": [0, 0, 5], "scale": [8, 0.5, 1]},
              "MeshRenderer": {"mesh": {"type": "SlabMesh"}, "material": {"color": "#0f0"}}})");
    EXPECT_EQ(at({100, 130}), red);
    EXPECT_EQ(at({100, 100}), green);

    // Beyond a quarter turn the card shows its back, so the child that is itself turned by 180
    // degrees now faces the camera. One half of the card has swung in front of the bar and the
    // other behind it, hence blue at column 45 and green at 125 in the same row.
    card->transform().Rotate(Axis::Up, 135);
    EXPECT_EQ(at({100, 130}), blue);
    // It now cuts through the bar.
    EXPECT_EQ(at({45, 100}), blue);
    EXPECT_EQ(at({125, 100}), green);
}

TEST_F(Drawing, ALiftedCardCoversOneWhoseCentreIsNearer) {
    const auto camera = Add<Camera>();
    camera->transform().SetPosition({0, 5, -5});
    camera->transform().LookAt(Vector3(0));
    const auto lay = [&](const std::string& position, const std::string& color) {
        Build(R"({"RectTransform": {"rotation": [90, 0, 0], "sizeDelta": [3, 3], "position": )" + position +
              R"(}, "Canvas": {"renderMode": "WorldSpace"}, "Image": {"color": ")" + color + R"("}})");
    };
    // From the camera at (0, 5, -5), the red card's centre is about 7.8 away and the blue one's
    // 6.4. They overlap where z is between -0.5 and 0.5, around the middle of the screen. Sorted
    // by the distance of their centres, blue would cover red there, although red lies 0.05 higher.
    lay("[0, 0.05, 1]", "#f00");
    lay("[0, 0, -1]", "#00f");
    EXPECT_EQ(at({100, 100}), red);
}

TEST_F(Drawing, SlantedEdgesAreSmooth) {
    Add<Camera>();
    // The same tilted square is drawn once as a mesh and once as a canvas, and the same bounds
    // hold for both.
    for (const std::string look :
         {R"("MeshRenderer": {"mesh": {"type": "SlabMesh", "size": [3, 3, 0.1]}, "material": {}})",
          R"("Canvas": {"renderMode": "WorldSpace"}, "Image": {})"}) {
        const auto object =
            Build(R"({"RectTransform": {"position": [0, 0, 5], "rotation": [30, 0, 10], "sizeDelta": [3, 3]}, )" +
                  look + "}");
        // Hard, stepped edges would leave too few grey pixels, while a smear, or a face that is
        // itself grey, would give too many.
        EXPECT_GT(countPixels(isGrey), 200) << look;
        EXPECT_LT(countPixels(isGrey), 500) << look;
        DestroyImmediate(object);
    }
}

// The window has the size of the art, so each unit of the drawing is one pixel and each stripe is
// 100 rows high.
class LargePicture : public EngineTest {
public:
    LargePicture() {
        OpenOffscreenWindow(ScreenSize);
        // Stripes of half-transparent colours: a large picture reaches the device a band of rows at a time.
        WriteAsset("stripes.svg",
                   R"(<svg width="300" height="400"><rect width="300" height="100" fill="#f00" fill-opacity="0.5"/>
            <rect y="100" width="300" height="100" fill="#0f0" fill-opacity="0.5"/>
            <rect y="200" width="300" height="100" fill="#00f" fill-opacity="0.5"/>
            <rect y="300" width="300" height="100" fill="#fff" fill-opacity="0.5"/></svg>)");
    }

    Picture showStripes() {
        Build(R"({"RectTransform": {}, "Canvas": {}, "children": [
            {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "Image": {"sprite": "stripes", "fit": "Stretch"}}]})");
        Picture screen = TakeScreenshot();
        // The entry for the picture is written by a worker, so joining here lets callers look for
        // it as soon as they have the screenshot.
        Worker::JoinAll();
        return screen;
    }

    static constexpr Vector2Int ScreenSize{300, 400};
};

TEST_F(LargePicture, EveryBandOfItsRowsIsPremultipliedAndInPlace) {
    const Picture screen = showStripes();
    // The first stripe of the art is at the top, in rows 300 to 399, and each point lies in the
    // middle of its stripe. Half of a full channel over black is 128; colours that were not
    // multiplied by their alpha would come out brighter.
    const struct {
        Vector2 point;
        Color32 expected;
    } stripes[] = {{{150, 350}, {128, 0, 0, 255}},
                   {{150, 250}, {0, 128, 0, 255}},
                   {{150, 150}, {0, 0, 128, 255}},
                   {{150, 50}, {128, 128, 128, 255}}};
    for (const auto& [point, expected] : stripes) {
        const Color32 found = PixelAt(screen, point);
        for (const auto [channel, wanted] :
             {std::pair{found.r, expected.r}, {found.g, expected.g}, {found.b, expected.b}}) {
            EXPECT_NEAR(channel, wanted, 2) << "at " << point.y;
        }
    }
}

TEST_F(LargePicture, AKeptOneGoesFromItsEntryToTheDeviceBandByBandAndADamagedOneIsDrawnAfresh) {
    namespace fs = std::filesystem;
    const Picture drawn = showStripes();
    const fs::path pictures = Application::TemporaryCachePath() / "pictures";
    // Stops the test unless there is exactly one entry, since the next line reads the first one
    // without checking that it exists.
    ASSERT_EQ(std::distance(fs::directory_iterator(pictures), {}), 1);
    const fs::path entry = *fs::directory_iterator(pictures);
    const std::string good = Files::ReadAll(entry);
    // The window opens again at the same size, so the same picture is asked for and the bytes just
    // written are the entry it finds.
    const auto launchWith = [&](const std::string& bytes) {
        Files::WriteAtomically(entry, bytes);
        Restart();
        OpenOffscreenWindow(ScreenSize);
        return showStripes();
    };
    EXPECT_TRUE(std::ranges::equal(launchWith(good).Pixels(), drawn.Pixels())) << "a kept one draws as it was drawn";

    // The lowest rows made opaque green, with the checksum to match, show that the last band is read from the entry.
    constexpr std::size_t PixelsAt = 56;
    constexpr std::size_t ChecksumAt = 48;
    std::string repainted = good;
    // The last 20 rows of 300 pixels at 4 bytes each are the final 24000 bytes. They are the
    // lowest on the screen, as the rows are stored from the top down.
    for (std::size_t at = repainted.size() - 20 * 300 * 4; at < repainted.size(); at += 4) {
        // The length is given because the text begins with a zero byte, where a string made from a
        // plain literal would end.
        repainted.replace(at, 4, std::string("\x00\xff\x00\xff", 4));
    }
    const std::uint32_t checksum = Crc32(std::string_view(repainted).substr(PixelsAt));
    repainted.replace(ChecksumAt, sizeof checksum, reinterpret_cast<const char*>(&checksum), sizeof checksum);
    const Picture fromEntry = launchWith(repainted);
    // Row 10 is among the 20 repainted ones. Row 30, just above them, and row 390, near the top,
    // must be as they were, which shows that the other bands still land in place.
    EXPECT_EQ(PixelAt(fromEntry, {150, 10}), green);
    EXPECT_EQ(PixelAt(fromEntry, {150, 30}), PixelAt(drawn, {150, 30}));
    EXPECT_EQ(PixelAt(fromEntry, {150, 390}), PixelAt(drawn, {150, 390}));

    std::string noise(good.size(), '\0');
    for (char& byte : noise) byte = static_cast<char>(Random::Range(0, 256));
    // Made from the repainted entry, not the good one: if the mismatch went unnoticed, the green
    // rows would show and the comparison would fail.
    std::string wrongChecksum = repainted;
    wrongChecksum[PixelsAt] = '\x01';
    for (const auto& [damage, bytes] : {std::pair{"random bytes", noise}, std::pair{"a pixel changed", wrongChecksum},
                                        std::pair{"cut short", good.substr(0, good.size() - 4)}}) {
        EXPECT_TRUE(std::ranges::equal(launchWith(bytes).Pixels(), drawn.Pixels())) << damage;
        // The redrawn entry has to match the first byte for byte, so drawing and storing the same
        // art must give the same bytes each time.
        EXPECT_EQ(Files::ReadAll(entry), good) << damage << " is replaced";
    }
}

using Textures = EngineTest;

TEST_F(Textures, TheMemoryOfTexturesThatGoIsGivenBackOnceAfterTheFrame) {
    OpenOffscreenWindow({800, 400});
    WriteAsset("wide.svg", R"(<svg width="800" height="400"><rect width="800" height="400" fill="#f00"/></svg>)");
    const auto canvas = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [
        {"name": "Wide", "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "Image": {"sprite": "wide"}},
        {"name": "Dot", "RectTransform": {"sizeDelta": [10, 10]}, "Image": {}}]})");
    const auto given = [] { return Rendering::Totals().memoryGivenBack; };
    Step();
    // Counted after the first step, so that whatever the opening of the scene gives back is left
    // out.
    const int before = given();
    const auto dot = canvas->transform().Find("Dot")->GetComponent<Image>();
    // Two frames are drawn for the new colours while both images stay, so a return of memory on
    // every frame would show here.
    for (const Color& color : {Color::Red, Color::Green}) {
        dot->color = color;
        Step();
    }
    EXPECT_EQ(given(), before) << "nothing went";

    // Larger than what the cache keeps of the pictures that have just gone.
    canvas->transform().Find("Wide")->sceneObject().SetActive(false);
    // The picture of 800 by 400 pixels leaves the scene with this step, and memory is given back
    // exactly once for it.
    Step();
    EXPECT_EQ(given(), before + 1);
    // The colour changes again so that one more frame is drawn; without a change there would be
    // none, and a second return could not show.
    dot->color = Color::Blue;
    Step();
    EXPECT_EQ(given(), before + 1);
}

using Table = EngineTest;

TEST_F(Table, IsLitFromAboveAndCatchesACardsShadow) {
    OpenOffscreenWindow({1280, 720});
    Build(R"({"children": [
      {"Transform": {"position": [0, 8, -6], "rotation": [53, 0, 0]},
       "Camera": {"fieldOfView": 35, "ambientLight": "#666", "backgroundColor": "$ink"}},
      {"Transform": {"position": [0, 7, -1]}, "Light": {"kind": "Point", "range": 22}},
      {"Transform": {"rotation": [90, 0, 0]},
       "MeshRenderer": {"mesh": {"type": "QuadMesh", "size": [14, 9], "segments": 24}, "material": {"color": "$lagoon"}}},
      {"Transform": {"position": [-3.2, 0.2, 0], "rotation": [90, 8, 0]}, "GroundShadow": {"size": [2, 2.8], "softness": 0.2},
       "MeshRenderer": {"mesh": {"type": "SlabMesh", "size": [2, 2.8, 0.4], "cornerRadius": 0.12},
                        "materials": [{"texture": "art/card_back"}, {"texture": "art/card_edge"}]}},
      {"RectTransform": {"position": [0, 1.2, 0], "rotation": [65, 15, 0], "sizeDelta": [500, 700], "scale": [0.004, 0.004, 0.004]},
       "Canvas": {"renderMode": "WorldSpace"}, "GroundShadow": {"size": [500, 700], "cornerRadius": 30},
       "Image": {"color": "$parchment", "cornerRadius": 30, "borderWidth": 8, "borderColor": "$brass"},
       "children": [{"RichLabel": {"text": "<b>Fête des guildes</b>\nÜbermäßig große Märkte, años <i>después</i>: perché no?",
                                   "fontSize": 46, "color": "$ink", "margin": [40, 40, 40, 40], "alignment": "MiddleCenter"}}]},
      {"RectTransform": {}, "Canvas": {}, "CanvasScaler": {}, "children": [
        {"RectTransform": {"anchor": [1, 0], "anchoredPosition": [-48, 48], "sizeDelta": [520, 120]},
         "Image": {"color": "$brassLight", "gradientColor": "$brass", "cornerRadius": 26,
                   "shadowColor": "$shadow", "shadowOffset": [0, -8], "shadowBlur": 20},
         "children": [{"Label": {"text": "Reshuffle and draw", "fontSize": 42, "weight": "SemiBold", "color": "$ink",
                                 "alignment": "MiddleCenter"}}]},
        {"RectTransform": {"anchor": [1, 1], "anchoredPosition": [-48, -48], "sizeDelta": [460, 200]},
         "Image": {"color": "$veil", "cornerRadius": 26, "borderWidth": 2, "borderColor": "$hairline"},
         "children": [{"RichLabel": {"text": "L’automate <color=#d9a441>mélange</color> la <u>défausse</u> et pioche à nouveau.",
                                     "fontSize": 32, "margin": [30, 30, 30, 30]}}]}]}]})");
    OfferScreenshot("table");
    const Picture screen = TakeScreenshot();
    // Finds the pixel through the camera, so the points are given on the cloth, at height 0, and
    // stay right if the view changes.
    const auto greenAt = [&](Vector3 point) { return PixelAt(screen, Camera::Main()->WorldToScreenPoint(point)).g; };
    // The light hangs at (0, 7, -1). The first point is 2 away from the spot below it and the
    // second more than 7, so the cloth must be darker there.
    EXPECT_GT(greenAt({2, 0, -1}), greenAt({6, 0, 3}) + 10);
    // The point at 0.2 is almost straight below the light, and the card floating at height 1.2
    // lies between them. It would be the brighter of the two without the card's shadow, so being
    // darker by 20 levels is the shadow's doing.
    EXPECT_GT(greenAt({2, 0, -1}), greenAt({0.2F, 0, -1}) + 20);
}

}  // namespace
}  // namespace kvr::engine
