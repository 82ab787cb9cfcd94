#pragma once
#include <nlohmann/json.hpp>

#include "engine/archive.h"

namespace tk {

// Writes every listed field into a JSON object.
class JsonWriter final : public Archive {
public:
    explicit JsonWriter(nlohmann::json& out) : out_(out) { out_ = nlohmann::json::object(); }
    void operator()(std::string_view name, int& v) override { out_[std::string(name)] = v; }
    void operator()(std::string_view name, double& v) override;
    void operator()(std::string_view name, std::string& v) override { out_[std::string(name)] = v; }
    void operator()(std::string_view name, Color& v) override { out_[std::string(name)] = toHex(v); }
    void operator()(std::string_view name, bool& v) override { out_[std::string(name)] = v; }

private:
    nlohmann::json& out_;
};

// Reads every listed field from a JSON object. A field that is missing or of the wrong
// type leaves the value alone and marks the read as failed, so a caller can refuse the
// whole document.
class JsonReader final : public Archive {
public:
    explicit JsonReader(const nlohmann::json& in) : in_(in) {}
    JsonReader(nlohmann::json&&) = delete;  // it reads from the document, which must outlive it
    void operator()(std::string_view name, int& v) override;
    void operator()(std::string_view name, double& v) override;
    void operator()(std::string_view name, std::string& v) override;
    void operator()(std::string_view name, Color& v) override;
    void operator()(std::string_view name, bool& v) override;
    bool ok() const { return ok_; }
    const std::string& firstError() const { return error_; }

private:
    const nlohmann::json* field(std::string_view name);
    void fail(std::string_view name, const char* what);
    const nlohmann::json& in_;
    bool ok_ = true;
    std::string error_;
};

class Element;

// One element as the dump and the snapshot hold it: its common state, and its own
// fields under "fields".
nlohmann::json elementJson(Element& e);

// Whether no more than maxDepth arrays and objects are open at once anywhere in text,
// counted in one pass without parsing (brackets inside strings do not count). It lets a
// document be refused before the parser sees it: nlohmann's own depth limit, a parse
// callback, costs time that grows with the square of the size for objects in arrays.
bool nestingWithin(std::string_view text, int maxDepth);
// The same, and no more than maxItems arrays, objects and list or object entries in all
// (each "," and each opening bracket counts one): the parsed document's memory grows with
// that count, far more than with the bytes, so it too is known before parsing.
bool shapeWithin(std::string_view text, int maxDepth, std::size_t maxItems);

// nlohmann's dump throws on invalid UTF-8 (a name cut inside a character); this one
// replaces such bytes instead.
std::string dumpJson(const nlohmann::json& j, int indent = -1);

}  // namespace tk
