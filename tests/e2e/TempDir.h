#pragma once

#include <string>

namespace e2e {

// A new folder of the test's own under /tmp, removed with all it holds when the owner goes.
class TempDir
{
public:
    // /tmp/<prefix>-XXXXXX, made private to the user.
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Leaves the folder where it is, for a look at what a failed run wrote there.
    void Keep() { m_keep = true; }

private:
    std::string m_path;
    bool m_keep = false;
};

} // namespace e2e
