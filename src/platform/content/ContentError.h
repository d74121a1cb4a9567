#pragma once
// Errors of the content loaders: the file, the JSON path inside it (a JSON pointer such as
// "/children/0/components/1/mass") and what is wrong.

#include <string>

namespace rollover {

struct ContentError {
    std::string file;
    std::string jsonPath;
    std::string message;

    // "content/Prefabs/Level0.json: /children/0/components/1/mass: expected a number"
    [[nodiscard]] std::string ToString() const {
        std::string out = file.empty() ? std::string("<content>") : file;
        if (!jsonPath.empty()) out += ": " + jsonPath;
        return out + ": " + message;
    }
};

// Appends one step to a JSON pointer, escaping "~" and "/" as JSON pointers do.
[[nodiscard]] inline std::string JoinPath(const std::string& base, const std::string& key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return base + "/" + escaped;
}
[[nodiscard]] inline std::string JoinPath(const std::string& base, size_t index) {
    return base + "/" + std::to_string(index);
}

}  // namespace rollover
