#pragma once
// Base of every loadable resource (records, templates, sprites, sound clips).
#include <string>

namespace pellora {

class Resource {
public:
    virtual ~Resource() = default;
    const std::string& name() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }

private:
    std::string m_Name;
};

}  // namespace pellora
