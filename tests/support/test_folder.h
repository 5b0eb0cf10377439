// A fresh folder for the running test below the system's temporary folder,
// named for a prefix, this process and the test, so that test runs side by
// side (several checkouts, the presets' builds) never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// Makes the folder `prefix`_PID_TEST, empty, and returns its path.
inline std::filesystem::path fresh_test_folder(const std::string& prefix)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (prefix + "_" + std::to_string(getpid()) + "_" +
         testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
