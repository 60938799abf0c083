// One cell of an explosion mask, as signed offsets from the centre.
#pragma once

class MaskVO {
public:
    int row = 0;
    int col = 0;
};
