// The sandbox's file making, the same on every platform; where a relative
// path leads is each platform's Sandbox::path.
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/run_program.h"

namespace fs = std::filesystem;

void Sandbox::write_file(const std::string& relative, const std::string& bytes) const
{
    const fs::path file = path(relative);
    fs::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!stream.flush())
        throw std::runtime_error("cannot write " + file.string());
}

void Sandbox::make_dir(const std::string& relative) const
{
    fs::create_directories(path(relative));
}
