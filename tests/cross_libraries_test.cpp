// A cross build's test programs run under qemu-user on the libraries of the
// cross compiler's folder; a C library or C++ library of another build of
// the same architecture, loaded instead, makes other tests hang or fail in
// ways far from the cause. The emulator shows the host's paths of the files
// a program maps.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// The files of the shared objects this process maps.
std::set<std::string> mapped_libraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t path = line.find('/');
        if (path == std::string::npos) continue;
        std::string file = line.substr(path);
        const std::size_t slash = file.rfind('/');
        if (file.find(".so", slash) != std::string::npos) libraries.insert(file);
    }
    return libraries;
}

std::string base_name(const std::string& file) { return file.substr(file.rfind('/') + 1); }

TEST(CrossLibraries, EveryLibraryComesFromTheCrossFolder) {
    const std::string folder = std::string(OSTRAKON_CROSS_LIBRARIES) + "/";
    const std::set<std::string> libraries = mapped_libraries();
    bool c_library = false, cxx_library = false;
    for (const std::string& file : libraries) {
        const std::string name = base_name(file);
        c_library |= name == "libc.so.6";
        cxx_library |= name.rfind("libstdc++.so", 0) == 0;
        EXPECT_EQ(file.rfind(folder, 0), 0u) << file << " is not in " << folder;
    }
    // Without them the check above would hold of any listing.
    EXPECT_TRUE(c_library) << "no C library mapped";
    EXPECT_TRUE(cxx_library) << "no C++ library mapped";
}

}  // namespace
