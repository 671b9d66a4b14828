# (sources of the complexity kernels)
