#pragma once
// A test fixture that runs each test in a fresh temporary folder, which is the
// current directory meanwhile, as the program's working folder is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/setup/work_folder.h"

namespace kt {

class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("kt_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // The folder as the program's working folder.
  WorkFolder work() const { return WorkFolder(dir_.string()); }

 private:
  std::filesystem::path dir_, previous_;
};

}  // namespace kt
