#pragma once

// The per-model window classes of one kind (panels, editors), found by the
// class name a model's row gives. Each class is a plain subclass of the
// family's window named as the board documentation names it.

#include <QMetaObject>

#include <cstring>
#include <utility>

namespace qz::ui {

template <class Base, class... Windows>
class WindowClasses {
public:
    // A new window of the class named `className` ("TformMainQZ3"), or
    // nullptr when none of the classes has that name.
    template <class... Args>
    static Base* Create(const char* className, Args&&... args)
    {
        Base* window = nullptr;
        ((window == nullptr && Named<Windows>(className) ? (window = new Windows(std::forward<Args>(args)...))
                                                         : nullptr),
         ...);
        return window;
    }

private:
    // The class's name without its namespaces.
    template <class Window>
    static bool Named(const char* className)
    {
        const char* full = Window::staticMetaObject.className();
        const char* colon = std::strrchr(full, ':');
        return std::strcmp(colon != nullptr ? colon + 1 : full, className) == 0;
    }
};

}  // namespace qz::ui
