public interface lx {}
