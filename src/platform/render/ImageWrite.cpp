#include "platform/render/ImageWrite.h"

#include <cerrno>
#include <cstring>

// The writer's functions stay private to this file so that no other use of it can clash.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace rollover {

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "no pixels to write";
        return false;
    }
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
        error = errno ? std::string("could not write the file: ") + std::strerror(errno)
                      : "could not write the file";
        return false;
    }
    return true;
}

}  // namespace rollover
