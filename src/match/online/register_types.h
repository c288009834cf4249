#pragma once

namespace kvr::match {

/// The match components of a hosted and an online match.
void RegisterOnlineTypes();

}  // namespace kvr::match
