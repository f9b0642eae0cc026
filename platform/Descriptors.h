#pragma once

// Making, setting up and closing descriptors. Every descriptor made here is close-on-exec, so that no
// child started meanwhile holds it by accident; a child that needs one gets it through SpawnOptions.
namespace fdio {

// close(2) of a descriptor that may be unset (< 0): then nothing happens.
void Close(int fd);
// Closes fd when set and marks it unset.
void CloseAndReset(int& fd);

// A pipe: ends[0] reads, ends[1] writes. False with errno set.
bool MakePipe(int ends[2], bool nonBlocking = false);
// A connected pair of local stream sockets. False with errno set.
bool MakeSocketPair(int ends[2]);
// A counter descriptor that can be waited on (eventfd); -1 with errno set.
int MakeEvent();

// Asks for a larger pipe buffer; the kernel may give less, and a failure leaves the pipe as it was.
void SetPipeSize(int fd, int bytes);
void SetCloseOnExec(int fd);
void SetNonBlocking(int fd);

}  // namespace fdio
