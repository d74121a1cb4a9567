#include "platform/render/ImageWrite.h"

#include <string>

#include "platform/io/OutsideData.h"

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
    // Encoded in memory and written by us: the library's own file writing ignores write errors.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4)) {
        error = "could not encode the image";
        return false;
    }
    std::string why;
    if (!WriteOutsideFile(path, png, why)) {
        error = "could not write the file: " + why;
        return false;
    }
    return true;
}

}  // namespace rollover
