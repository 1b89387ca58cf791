// Min-plus kernels of the blocked Floyd-Warshall, compiled once per target:
// the includer opens a namespace and defines kVectorBytes (vector width),
// kTileRows and kTileVectors (the register tile: kTileRows x kTileVectors
// accumulators plus kTileVectors operands must fit the register file,
// 4 x 4 + 4 = 20 of 32 zmm, 2 x 4 + 4 = 12 of 16 ymm/xmm).
//
// No include guard: meant to be included several times.

template <typename T>
struct Kernels {
    static constexpr int kLanes = kVectorBytes / static_cast<int>(sizeof(T));
    static constexpr int kTileCols = kLanes * kTileVectors;
    typedef T V __attribute__((vector_size(kVectorBytes)));

    static V load(const T* p)
    {
        V v;
        __builtin_memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(T* p, V v) { __builtin_memcpy(p, &v, sizeof v); }
    static V splat(T x) { return V{} + x; }
    static V vmin(V a, V b) { return a < b ? a : b; }

    // C[r][c] = min(C[r][c], min over k of A[r][k] + B[k][c]) for r, c,
    // k < bs. C must not overlap A or B. bs is a multiple of kTileRows and
    // of kTileCols. Sums must fit T (values at most half of T's range).
    static void product(T* __restrict C, size_t ldc, const T* __restrict A, size_t lda, const T* __restrict B,
                        size_t ldb, int bs)
    {
        for (int r0 = 0; r0 < bs; r0 += kTileRows)
            for (int c0 = 0; c0 < bs; c0 += kTileCols) {
                V acc[kTileRows][kTileVectors];
                for (int r = 0; r < kTileRows; ++r)
                    for (int u = 0; u < kTileVectors; ++u)
                        acc[r][u] = load(C + (r0 + r) * ldc + c0 + u * kLanes);
                const T* a = A + r0 * lda;
                const T* b = B + c0;
                for (int k = 0; k < bs; ++k, b += ldb) {
                    V bv[kTileVectors];
                    for (int u = 0; u < kTileVectors; ++u) bv[u] = load(b + u * kLanes);
                    for (int r = 0; r < kTileRows; ++r) {
                        const V av = splat(a[r * lda + k]);
                        for (int u = 0; u < kTileVectors; ++u) acc[r][u] = vmin(acc[r][u], av + bv[u]);
                    }
                }
                for (int r = 0; r < kTileRows; ++r)
                    for (int u = 0; u < kTileVectors; ++u)
                        store(C + (r0 + r) * ldc + c0 + u * kLanes, acc[r][u]);
            }
    }

    // Floyd-Warshall inside one bs x bs block, in place.
    static void close(T* D, size_t ld, int bs)
    {
        for (int k = 0; k < bs; ++k) {
            const T* rowK = D + k * ld;
            for (int r = 0; r < bs; ++r) {
                if (r == k) continue;
                T* row = D + r * ld;
                const V av = splat(row[k]);
                for (int c = 0; c < bs; c += kLanes) store(row + c, vmin(load(row + c), av + load(rowK + c)));
            }
        }
    }
};

template struct Kernels<uint8_t>;
template struct Kernels<uint16_t>;
template struct Kernels<int32_t>;
