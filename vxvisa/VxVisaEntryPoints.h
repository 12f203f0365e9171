#pragma once

// The maker's instrument library: a text interface to the one oscilloscope
// of the maker's that is connected, process-wide.
//   viOpenRM(reserved)   opens it; 0 when that fails (viErrCode says why:
//                        7 = the library refuses to open)
//   viCloseRM()          closes it
//   viWrite(command)     sends one zero-terminated command; 0 on success,
//                        negative on failure
//   viRead(buffer, size) reads the reply to the last command: a text reply
//                        without its line end, zero-terminated when there is
//                        room, or a block reply's data bytes (its header
//                        taken off); the bytes read, 0 on a time-out, negative
//                        when the connection is lost
//   viErrCode()          the code of the last failure, 0 none

extern "C" {

typedef int (*VxViOpenRMFn)(int reserved);
typedef void (*VxViCloseRMFn)();
typedef int (*VxViWriteFn)(const char *command);
typedef int (*VxViReadFn)(char *buffer, int size);
typedef int (*VxViErrCodeFn)();

enum { VXVISA_ERR_NONE = 0, VXVISA_ERR_NO_SCOPE = 1, VXVISA_ERR_LOST = 2, VXVISA_ERR_REFUSED = 7 };

int viOpenRM(int reserved);
void viCloseRM();
int viWrite(const char *command);
int viRead(char *buffer, int size);
int viErrCode();
}
