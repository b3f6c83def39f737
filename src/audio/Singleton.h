#pragma once
// The lazily made single instance of a plain class. Lives from first access to the end of the process.
namespace pellora {

template <typename T>
class Singleton {
public:
    static T& Instance() {
        if (!instacne) instacne = new T();  // never freed: it lives as long as the process
        return *instacne;
    }

protected:
    Singleton() = default;

private:
    static inline T* instacne = nullptr;
};

}  // namespace pellora
