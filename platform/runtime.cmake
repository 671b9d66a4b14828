target_sources(quarvel_platform PRIVATE keyboard.cpp)
