#pragma once
// The run-time class record that lets a collection create objects of the class it holds.
// A class name is the C++ class name without namespace; counter rows store it, so it never changes.

namespace zrdb {

class ZRSQLObject;

struct ZRRuntimeClass {
    const char* className;
    ZRSQLObject* (*createObject)();
};

} // namespace zrdb

// In the class body: the class's record and its run-time class. What follows the macro is public.
#define ZR_DECLARE_DYNCREATE(ClassName)                                                                \
public:                                                                                                \
    static const ::zrdb::ZRRuntimeClass* runtimeClass();                                               \
    const ::zrdb::ZRRuntimeClass* getRuntimeClass() const override { return runtimeClass(); }

// In the class's source file, inside its namespace.
#define ZR_IMPLEMENT_DYNCREATE(ClassName)                                                              \
    const ::zrdb::ZRRuntimeClass* ClassName::runtimeClass()                                            \
    {                                                                                                  \
        static const ::zrdb::ZRRuntimeClass record{#ClassName,                                         \
                                                   []() -> ::zrdb::ZRSQLObject* { return new ClassName; }}; \
        return &record;                                                                                \
    }
