/*
 * Makes a uniquely named folder and deletes it on destruction unless kept.
 */
#include "TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace e2e {

TempDir::TempDir(const std::string& prefix) : m_path("/tmp/" + prefix + "-XXXXXX")
{
    // Replaces the X's inside m_path itself.
    if (!mkdtemp(m_path.data()))
        throw std::runtime_error("cannot make " + m_path + ": " + std::strerror(errno));
}

TempDir::~TempDir()
{
    if (m_keep)
        return;
    // With an error code, failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace e2e
