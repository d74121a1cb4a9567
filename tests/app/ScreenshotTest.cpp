// A headless run renders the demo scene offscreen: the PNG is not blank and shows the expected
// colours where the scene puts them (sky, grass, the UI panel and button, a fallen ball).

#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

struct Pixel {
    int r, g, b;
};

TEST(ScreenshotTest, TheDemoSceneRendersItsColoursAtKnownPlaces) {
    char pattern[] = "/tmp/rollover-shot-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string png = dir + "/shot.png";
    // The GL driver leaks a little when its library unloads at exit; that is not ours to check.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(ROLLOVER_BINARY) +
                            " --headless --frames 240 --size 540x960 --scene EngineDemo --content-dir " ROLLOVER_SOURCE_DIR
                            "/content --data-dir " + dir + " --screenshot " + png + " 2>" + dir + "/err";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;

    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    auto at = [&](int x, int y) {  // y from the top of the image
        const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    // Not blank: many distinct colours.
    int distinct = 0;
    Pixel last{-1, -1, -1};
    for (int y = 0; y < h; y += 8) {
        for (int x = 0; x < w; x += 8) {
            const Pixel p = at(x, y);
            if (std::abs(p.r - last.r) + std::abs(p.g - last.g) + std::abs(p.b - last.b) > 30) ++distinct;
            last = p;
        }
    }
    EXPECT_GT(distinct, 200);

    const Pixel panel = at(270, 15), sky = at(270, 250), grass = at(20, 420), button = at(130, 786),
                ball = at(366, 636);
    EXPECT_LT(panel.r + panel.g + panel.b, 330) << "the top panel is dark";
    EXPECT_GT(sky.b, sky.r + 20) << "the sky is blue";
    EXPECT_GT(grass.g, grass.b + 30) << "the ground is green";
    EXPECT_GT(button.r, 200) << "the button is orange";
    EXPECT_LT(button.b, 100);
    EXPECT_GT(ball.b, ball.r + 100) << "the blue ball lies on the road";
    stbi_image_free(data);
    std::filesystem::remove_all(dir);
}

TEST(ScreenshotTest, TheGameSceneIsNotBlank) {
    char pattern[] = "/tmp/rollover-shot-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string png = dir + "/game.png";
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(ROLLOVER_BINARY) +
                            " --headless --frames 90 --size 270x480 --content-dir " ROLLOVER_SOURCE_DIR
                            "/content --data-dir " + dir + " --screenshot " + png + " 2>" + dir + "/err";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr);
    // Many distinct colours: the level, the wheel and the main menu drew.
    int distinct = 0;
    Pixel last{-1, -1, -1};
    for (int y = 0; y < h; y += 4) {
        for (int x = 0; x < w; x += 4) {
            const unsigned char* q = data + (static_cast<size_t>(y) * w + x) * 3;
            const Pixel p{q[0], q[1], q[2]};
            if (std::abs(p.r - last.r) + std::abs(p.g - last.g) + std::abs(p.b - last.b) > 30) ++distinct;
            last = p;
        }
    }
    EXPECT_GT(distinct, 200);
    stbi_image_free(data);
    std::filesystem::remove_all(dir);
}

}  // namespace
