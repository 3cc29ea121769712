#pragma once

namespace padloom::io {

// Runs `stores(context)`, which stores through a mapping of a file (FileSystem::Map). False when
// a store reached a part of the mapping that lies past the end of the file, as when another
// program cuts the file during the stores: the system reports that as a bus error, and the stores
// before it stay. `stores` must hold nothing that needs destroying, as it may be left midway.
bool RunStores(void (*stores)(void* context), void* context);

}  // namespace padloom::io
