// A headless run renders the demo scene offscreen: the PNG is not blank and shows the expected
// colours where the scene puts them (sky, grass, the UI panel and button, a fallen ball).

#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#include "support/Paths.h"

namespace {

struct Pixel {
    int r, g, b;
};

// A headless run's last frame as RGB pixels.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    [[nodiscard]] Pixel At(int x, int y) const {  // y from the top of the image
        const unsigned char* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    }
    // Colour changes between samples `step` pixels apart: a blank or flat frame has few.
    [[nodiscard]] int DistinctColours(int step) const {
        int distinct = 0;
        Pixel last{-1, -1, -1};
        for (int y = 0; y < height; y += step) {
            for (int x = 0; x < width; x += step) {
                const Pixel p = At(x, y);
                if (std::abs(p.r - last.r) + std::abs(p.g - last.g) + std::abs(p.b - last.b) > 30) ++distinct;
                last = p;
            }
        }
        return distinct;
    }
};

// Runs the game headless with `args` and reads back its screenshot; an empty shot when it failed.
Shot Render(const std::string& args) {
    char pattern[] = "/tmp/rollover-shot-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string png = dir + "/shot.png";
    // The GL driver leaks a little when its library unloads at exit; that is not ours to check.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + rollover::testing::GameBinary() +
                            " --headless " + args + " --content-dir " + rollover::testing::SourceDir() +
                            "/content --data-dir " + dir + " --screenshot " + png + " 2>" + dir + "/err";
    Shot shot;
    const int raw = std::system(cmd.c_str());
    int channels = 0;
    unsigned char* data = WIFEXITED(raw) && WEXITSTATUS(raw) == 0
                              ? stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 3)
                              : nullptr;
    if (data) {
        shot.rgb.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 3);
        stbi_image_free(data);
    }
    std::filesystem::remove_all(dir);
    return shot;
}

TEST(ScreenshotTest, TheDemoSceneRendersItsColoursAtKnownPlaces) {
    const Shot shot = Render("--frames 240 --size 540x960 --scene EngineDemo");
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    EXPECT_GT(shot.DistinctColours(8), 200);

    const Pixel panel = shot.At(270, 15), sky = shot.At(270, 250), grass = shot.At(20, 420),
                button = shot.At(130, 786), ball = shot.At(366, 636);
    EXPECT_LT(panel.r + panel.g + panel.b, 330) << "the top panel is dark";
    EXPECT_GT(sky.b, sky.r + 20) << "the sky is blue";
    EXPECT_GT(grass.g, grass.b + 30) << "the ground is green";
    EXPECT_GT(button.r, 200) << "the button is orange";
    EXPECT_LT(button.b, 100);
    EXPECT_GT(ball.b, ball.r + 100) << "the blue ball lies on the road";
}

TEST(ScreenshotTest, TheGameSceneIsNotBlank) {
    // The level, the wheel and the main menu drew.
    const Shot shot = Render("--frames 90 --size 270x480");
    ASSERT_EQ(shot.width, 270);
    EXPECT_GT(shot.DistinctColours(4), 200);
}

}  // namespace
