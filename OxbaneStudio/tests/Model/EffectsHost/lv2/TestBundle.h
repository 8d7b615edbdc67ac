// A bundle of the misbehaving test plug-ins (TestPlugins.c) made from the effect template
// (effect.ttl.in), for a test's own LV2 path: the build names the template in OXB_LV2_TTL and the
// plug-ins' library in OXB_TEST_LV2.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace OxbaneStudioTestLV2 {

// The bundle in `folder`: a plug-in URI, a name, its binary's file name ("missing.so" leaves it
// out), and what it adds to the template's two audio ports (more ports, required features).
inline void bundle(const std::filesystem::path& folder, const std::string& uri, const std::string& name,
                   const std::string& binary, const std::string& extra = "", const std::string& ports = "")
{
    // Never into a bundle that is there already: the path also links to the machine's own.
    if (!std::filesystem::create_directory(folder))
        throw std::runtime_error("the test bundle " + folder.string() + " exists");
    std::ifstream in(OXB_LV2_TTL);
    std::stringstream text;
    text << in.rdbuf();
    std::string ttl = text.str();
    for (auto [key, value] : {std::pair<std::string, std::string>{"@URI@", uri}, {"@NAME@", name}, {"@BINARY@", binary},
                              {"@EXTRA@", extra}, {"@PORTS@", ports}})
        for (size_t at; (at = ttl.find(key)) != std::string::npos;)
            ttl.replace(at, key.size(), value);
    std::ofstream(folder / "manifest.ttl") << ttl;
    if (binary != "missing.so")
        std::filesystem::copy_file(OXB_TEST_LV2, folder / binary);
}

} // namespace OxbaneStudioTestLV2
