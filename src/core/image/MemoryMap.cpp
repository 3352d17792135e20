#include "core/image/MemoryMap.h"

#include "core/values/RadioModel.h"

int MemoryMap::channelAt(const RadioModel &model, int address)
{
    if (address % BlockSize != 0)
        return 0;
    const int channel = address / BlockSize;
    return channel >= 1 && channel <= model.channelCount() ? channel : 0;
}
