/*
 * Builds readable type names by editing the demangled name as plain text.
 */
#include "engine/base/type_names.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/core/demangle.hpp>

namespace kvr::engine {

std::string DottedNameOf(const std::type_info& type) {
    std::string name = boost::core::demangle(type.name());
    boost::replace_all(name, "(anonymous namespace)::", "");
    boost::replace_all(name, "::", ".");
    return name;
}

std::string SimpleNameOf(const std::type_info& type) {
    std::string name;
    int depth = 0;
    // Dots inside template arguments must not restart the name: "a.Box<b.C>" gives "Box", because
    // the depth is 1 from "<" through ">".
    for (char c : DottedNameOf(type)) {
        if (c == '<') ++depth;
        if (depth == 0) name = c == '.' ? "" : name + c;
        if (c == '>') --depth;
    }
    return name;
}

}  // namespace kvr::engine
