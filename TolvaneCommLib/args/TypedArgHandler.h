#ifndef TOLVANE_TYPEDARGHANDLER_H
#define TOLVANE_TYPEDARGHANDLER_H

#include <string>
#include <vector>

#include "args/ArgConverter.h"
#include "args/ArgHandler.h"

// A word that takes one or two following words, converts them to V and calls
// a member of the target with the values.
template <class T, class V> class TypedArgHandler : public ArgHandler {
public:
    using OneArgCallback = IArgHandler::Code (T::*)(const V&);
    using TwoArgCallback = IArgHandler::Code (T::*)(const V&, const V&);

    TypedArgHandler(const std::string& handlerLabel, const std::string& handlerTerseLabel,
                    const std::string& handlerUsage, const std::string& handlerDescription, T* handlerTarget,
                    OneArgCallback callback)
        : ArgHandler(handlerLabel, handlerTerseLabel, handlerUsage, handlerDescription), target(handlerTarget),
          oneArgCallback(callback)
    {
    }
    TypedArgHandler(const std::string& handlerLabel, const std::string& handlerTerseLabel,
                    const std::string& handlerUsage, const std::string& handlerDescription, T* handlerTarget,
                    TwoArgCallback callback)
        : ArgHandler(handlerLabel, handlerTerseLabel, handlerUsage, handlerDescription), target(handlerTarget),
          twoArgCallback(callback)
    {
    }

    Code Handle(const std::vector<std::string>& args) override
    {
        if (oneArgCallback != nullptr) {
            if (args.size() != 1) {
                Error(label + " requires exactly one argument.");
                return Fail;
            }
            V value{};
            if (!convert(args[0], value))
                return Fail;
            return (target->*oneArgCallback)(value);
        }
        if (args.size() != 2) {
            Error(label + " requires exactly two arguments.");
            return Fail;
        }
        V first{};
        V second{};
        if (!convert(args[0], first) || !convert(args[1], second))
            return Fail;
        return (target->*twoArgCallback)(first, second);
    }

    int GetNumRequiredArgs() const override { return oneArgCallback != nullptr ? 1 : 2; }

private:
    bool convert(const std::string& word, V& value)
    {
        TypedArgConverter<V> converter;
        if (converter.Convert(word, &value))
            return true;
        Error(label + " could not convert '" + word + "' to the required type.");
        return false;
    }

    T* target;
    OneArgCallback oneArgCallback = nullptr;
    TwoArgCallback twoArgCallback = nullptr;
};

template <class T> class IntArgHandler : public TypedArgHandler<T, int> {
public:
    IntArgHandler(const std::string& handlerLabel, const std::string& handlerTerseLabel,
                  const std::string& handlerUsage, const std::string& handlerDescription, T* handlerTarget,
                  IArgHandler::Code (T::*callback)(const int&))
        : TypedArgHandler<T, int>(handlerLabel, handlerTerseLabel, handlerUsage, handlerDescription, handlerTarget,
                                  callback)
    {
    }
};

template <class T> class TwoIntArgHandler : public TypedArgHandler<T, int> {
public:
    TwoIntArgHandler(const std::string& handlerLabel, const std::string& handlerTerseLabel,
                     const std::string& handlerUsage, const std::string& handlerDescription, T* handlerTarget,
                     IArgHandler::Code (T::*callback)(const int&, const int&))
        : TypedArgHandler<T, int>(handlerLabel, handlerTerseLabel, handlerUsage, handlerDescription, handlerTarget,
                                  callback)
    {
    }
};

template <class T> class FloatArgHandler : public TypedArgHandler<T, float> {
public:
    FloatArgHandler(const std::string& handlerLabel, const std::string& handlerTerseLabel,
                    const std::string& handlerUsage, const std::string& handlerDescription, T* handlerTarget,
                    IArgHandler::Code (T::*callback)(const float&))
        : TypedArgHandler<T, float>(handlerLabel, handlerTerseLabel, handlerUsage, handlerDescription, handlerTarget,
                                    callback)
    {
    }
};

template <class T> class StringArgHandler : public TypedArgHandler<T, std::string> {
public:
    StringArgHandler(const std::string& handlerLabel, const std::string& handlerTerseLabel,
                     const std::string& handlerUsage, const std::string& handlerDescription, T* handlerTarget,
                     IArgHandler::Code (T::*callback)(const std::string&))
        : TypedArgHandler<T, std::string>(handlerLabel, handlerTerseLabel, handlerUsage, handlerDescription,
                                          handlerTarget, callback)
    {
    }
};

// A word without arguments that calls a member of the target.
template <class T> class FlagArgHandler : public ArgHandler {
public:
    using Callback = IArgHandler::Code (T::*)();

    FlagArgHandler(const std::string& handlerLabel, const std::string& handlerTerseLabel,
                   const std::string& handlerDescription, T* handlerTarget, Callback handlerCallback)
        : ArgHandler(handlerLabel, handlerTerseLabel, "", handlerDescription), target(handlerTarget),
          callback(handlerCallback)
    {
    }

    Code Handle(const std::vector<std::string>& args) override
    {
        if (!args.empty()) {
            Error(label + " takes no arguments.");
            return Fail;
        }
        return (target->*callback)();
    }

    int GetNumRequiredArgs() const override { return 0; }

private:
    T* target;
    Callback callback;
};

#endif
