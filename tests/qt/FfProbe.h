#pragma once

#include <cstdio>
#include <string>

namespace brindle::test {

// What ffprobe says of a file (`entry` of its format: start_time, duration), as a number;
// negative when it cannot tell.
inline double Probed(const std::string& path, const std::string& entry) {
    const std::string command = "ffprobe -v error -show_entries format=" + entry +
                                " -of csv=p=0 '" + path + "' 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return -1;
    double value = -1;
    if (std::fscanf(out, "%lf", &value) != 1)
        value = -1;
    pclose(out);
    return value;
}

}  // namespace brindle::test
