#pragma once

namespace kvr::net {

void RegisterRecordTypes();

}  // namespace kvr::net
